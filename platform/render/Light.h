// platform/render — the sun of a scene: one directional light along its object's forward (+z),
// with a soft shadow. The first enabled light is the one drawn.
#pragma once

#include "platform/scene/Component.h"
#include "platform/storage/Value.h"

namespace purr::platform {

class Engine;

class Light : public Component {
public:
    Color color{1.0f, 0.97f, 0.9f, 1.0f};  // warm daylight
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.55f;  // 0: no darkening .. 1: black shadows

    static Light* Sun(Engine& engine);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace purr::platform
