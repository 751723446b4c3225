// online — the room's weather by the time of day: fair or rain, by day or at night. Rain clouds
// the sky, dims the sun, starts the rain and its sound and sends the drifting clouds away; a dark
// room (rain, or night) lights the lamps inside the buildings.
#pragma once

#include <memory>

#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace purr {

class SE_Rain;

class SkyOnline : public platform::Component {
public:
    std::shared_ptr<const platform::SkyMaterial> skybox_night;
    std::shared_ptr<const platform::SkyMaterial> skybox_dayCloud;
    std::shared_ptr<const platform::SkyMaterial> skybox_nightCloud;
    platform::GameObject* cloudGenerator = nullptr;
    platform::Light* dirLight = nullptr;
    std::shared_ptr<const platform::Prefab> rainEffect;
    SE_Rain* se_Rain = nullptr;
    // The fill light under each sky, so that a dark room still reads (the sun alone is not all).
    platform::Color ambientNight{0.26f, 0.29f, 0.42f, 1.0f};
    platform::Color ambientRainDay{0.5f, 0.52f, 0.56f, 1.0f};
    platform::Color ambientRainNight{0.22f, 0.24f, 0.32f, 1.0f};

    inline static bool roomIsDark = false;

    void Set(int weather);
    platform::GameObject* rain = nullptr;  // the rain effect, once it rains

private:
    void SetLook(int weather, bool night, platform::RenderSettings& look);
};

// A lamp inside a building: lit when the room is dark. The glowing parts are its children.
class OnlineRoomLight : public platform::Component {
public:
    platform::GameObject* lightObj = nullptr;  // the glow; this object itself when not set

protected:
    void Start() override;
};

}  // namespace purr
