// play — the sun's angle by location and its strength and the sky by the local hour.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Component.h"

namespace purr {

class SkyLight : public platform::Component {
  public:
    static constexpr float kYardDay = 0.6f, kYardNight = 0.4f;
    static constexpr float kRoomDay = 1.0f, kRoomNight = 0.9f;

    std::shared_ptr<const platform::SkyMaterial> nightSkybox;
    platform::Light* dirLight = nullptr;
    glm::vec3 lightRot_yard{50.0f, 30.0f, 0.0f};  // euler degrees
    glm::vec3 lightRot_room{58.0f, 8.0f, 0.0f};
    // The night sky lights the yard too: a cool, dim fill instead of the warm one. The room keeps its lamp.
    platform::Color nightAmbient_yard{0.30f, 0.34f, 0.48f, 1.0f};

    void Apply();

  protected:
    void Start() override { Apply(); }
};

}  // namespace purr
