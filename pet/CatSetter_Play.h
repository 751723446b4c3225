// pet — builds a pet holder's body in the play scene and hands it to the holder's parts.
#pragma once

#include "pet/CatBody.h"
#include "pet/CatSetter.h"
#include "pet/UIinCat.h"

namespace purr {

class AssetContainer_Play;

class CatSetter_Play : public CatSetter {
public:
    platform::GameObject* body = nullptr;
    CatBody* catBody = nullptr;
    UIinCat* uiInCat = nullptr;
    AssetContainer_Play* assetContainer_Play = nullptr;

    void SetUp(int index) override;
};

}  // namespace purr
