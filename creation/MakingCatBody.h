// creation — the preview of the pet being made, on its turning stand.
#pragma once

#include "pet/CatBody.h"
#include "pet/CatSetter.h"

namespace purr {

class MakingManager;

class MakingCatBody : public CatSetter {
public:
    MakingManager* makingManager = nullptr;
    platform::Transform* stand = nullptr;  // the preview stands (and turns) on it
    platform::GameObject* body = nullptr;
    CatBody* catBody = nullptr;

    void GenerateCat();
    void DestroyBody();
};

}  // namespace purr
