// mission — the radar: the course from above, with the pet's marker moving over it.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace purr {

class RadarManager : public platform::Component {
public:
    static constexpr float radarScale = 8.0f;  // radar units per world unit
    platform::GameObject* radar = nullptr;
    platform::Transform* catHolder = nullptr;
    platform::GameObject* catMarker = nullptr;
    // The stage whose tall blocks are drawn on the radar at the start (none: a bare radar).
    platform::Transform* stageRoot = nullptr;
    float minBlockHeight = 0.3f;  // lower things are jumped over, not walked round
    std::string groundName = "Ground";  // the colliders whose extent the radar shows
    float border = 10.0f;               // radar units round that extent

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace purr
