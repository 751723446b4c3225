// platform/ui — pins a widget to a point of the world (a pet's name plate, a speech bubble, a hint
// over a toy): each layout places the widget's pivot where the camera shows the point, plus the
// widget's offset. Behind the camera the widget is not drawn and takes no press.
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace purr::platform {

class Camera;
class GameObject;

class WorldAnchor : public Component {
public:
    WeakRef<GameObject> target;          // followed when set
    glm::vec3 worldOffset{0.0f};         // added to the target's position (or the point)
    glm::vec3 worldPoint{0.0f};          // used when there is no target
    WeakRef<Camera> camera;              // none: the main camera

    // Where the point is now; false when it cannot be shown (no camera, behind it).
    bool ScreenPoint(glm::vec2 screenSize, glm::vec2& point) const;
    glm::vec3 WorldPosition() const;
};

}  // namespace purr::platform
