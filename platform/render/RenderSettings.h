// platform/render — the look of a scene around its objects: sky, ambient light, fog, shadow reach.
//
// Each loaded scene has its own settings, starting from the defaults (a clear day); a scene
// builder changes them while it builds, game code at any time (a sky swapped at night).
#pragma once

#include <memory>
#include <string>

#include "platform/storage/Value.h"

namespace purr::platform {

class Engine;

// A sky drawn behind everything: a gradient from the bottom through the horizon to the top, with
// optional stars, clouds and a sun glow towards the light.
struct SkyMaterial {
    std::string name;
    Color top{0.62f, 0.85f, 0.96f, 1.0f};      // #9ED8F5
    Color horizon{0.91f, 0.965f, 1.0f, 1.0f};  // #E8F6FF
    Color bottom{0.80f, 0.88f, 0.84f, 1.0f};
    float stars = 0.0f;   // 0 .. 1: how many show
    float clouds = 0.0f;  // 0 .. 1: cover of the drifting clouds
    float sunGlow = 0.3f;

    static std::shared_ptr<const SkyMaterial> Day();
    static std::shared_ptr<const SkyMaterial> Night();
    static std::shared_ptr<const SkyMaterial> Evening();
    static std::shared_ptr<const SkyMaterial> Overcast();       // a rainy day
    static std::shared_ptr<const SkyMaterial> NightOvercast();  // a rainy night
};

struct RenderSettings {
    std::shared_ptr<const SkyMaterial> sky = SkyMaterial::Day();
    Color ambient{0.58f, 0.55f, 0.52f, 1.0f};  // warm fill from everywhere
    bool fog = false;
    Color fogColor{0.91f, 0.965f, 1.0f, 1.0f};
    float fogStart = 15.0f, fogEnd = 60.0f;
    float shadowDistance = 14.0f;  // metres from the camera that cast shadows

    // The settings of the scene being built, else of the active scene.
    static RenderSettings& Of(Engine& engine);
    // The active scene's settings, for drawing.
    static const RenderSettings& Active(Engine& engine);
};

}  // namespace purr::platform
