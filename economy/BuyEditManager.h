// economy — the set of the shop and the dress-up editor: the play scene's music stops, the yard or
// the room stands behind the display pet, and the sun is set for it.
#pragma once

#include "platform/render/Light.h"
#include "platform/scene/Component.h"

namespace purr {

class BuyEditManager : public platform::Component {
public:
    static constexpr float kLightYard = 0.65f, kLightRoom = 1.0f;

    platform::Light* dirLight = nullptr;
    platform::GameObject* background = nullptr;  // the spawned location

protected:
    void Awake() override;
};

}  // namespace purr
