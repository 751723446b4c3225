// online — where the teleport trick takes the pet: one of the room's points tagged "Telepos",
// never the one it went to last time.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace purr {

class TeleportOnline : public platform::Component {
public:
    static constexpr const char* kTag = "Telepos";
    std::vector<platform::Transform*> teleposes;
    int previousPos = -1;
    int tempTarget = -1;  // a fixed point, for trying a place out

    // Only a pet that has learned the teleport trick gets the points.
    void SetTeleposes();
    glm::vec3 GetRandomPosExceptPrevious();
};

}  // namespace purr
