// pet — builds a pet's body from its record; each scene has its own way (play, mission, online,
// the display stand).
#pragma once

#include "pet/AssetContainer.h"
#include "platform/scene/Component.h"

namespace purr {

class CatSetter : public platform::Component {
public:
    AssetContainer* assetContainer = nullptr;
    virtual void SetUp(int /*index*/) {}
};

}  // namespace purr
