// play — the play scene's shared references, taken by the pets' components when they start.
#pragma once

#include <vector>

#include "pet/AssetContainer.h"
#include "platform/render/Texture.h"

namespace purr {

namespace platform {
class Camera;
}
class CatGenerator;
class GeneralSE;
class UIinPlay;
class PlaceItemRefs;
class SerifContainer;

class AssetContainer_Play : public AssetContainer {
public:
    CatGenerator* catGenerator = nullptr;
    platform::Camera* playerCam = nullptr;
    platform::Camera* catCam = nullptr;
    UIinPlay* uiInPlay = nullptr;
    GeneralSE* generalSE = nullptr;
    PlaceItemRefs* placeItemRefs = nullptr;
    platform::GameObject* player = nullptr;
    SerifContainer* serifContainer = nullptr;
    std::vector<platform::TextureRef> actionIcons;  // by trick id
};

}  // namespace purr
