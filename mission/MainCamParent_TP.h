// mission — the camera rig of the third-person modes: follows a node, turns with the camera
// stick within pitch limits, and keeps the camera hung under it out of the scenery: the arm is
// swept with a small ball and the camera pulls in before it would pass through anything solid.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"
#include "platform/ui/Joystick.h"

namespace purr {

class MainCamParent_TP : public platform::Component {
public:
    glm::vec3 roteuler{0.0f};  // pitch, yaw, roll (always 0), degrees
    // The camera stick; one that feeds the input's rotate stick is read through the input.
    platform::Joystick* rightJoystick = nullptr;
    platform::Transform* player = nullptr;  // followed
    float minAngle = -15.0f, maxAngle = 60.0f;  // pitch limits
    float speed_v = 80.0f, speed_h = 140.0f;    // degrees per second at full stick

    // The camera under the rig, where it hangs when nothing is in the way, and the point of the
    // rig its arm starts from (about the head of the followed one).
    platform::Transform* cam = nullptr;
    glm::vec3 camOffset{0.0f, 0.45f, -1.1f};
    glm::vec3 armRoot{0.0f, 0.15f, 0.0f};
    float camRadius = 0.09f;    // a little more than the near plane's corners
    float minArm = 0.12f;       // never closer to the root than this
    float armReturnSpeed = 2.5f;  // units per second the arm grows back once clear
    std::uint32_t camBlockers = platform::kDefaultRaycastLayers;

    void ResetRoteuler();
    void Look(const glm::vec3& target);
    // One frame of turning with this stick (each axis -1 .. 1).
    void Rotate(glm::vec2 stick, float dt);
    // Puts the camera at the end of its arm, pulled in before anything solid.
    void PlaceCamera(float dt);
    float ArmLength() const { return arm_; }

protected:
    void Start() override;
    void LateUpdate() override;
    void Apply();

private:
    float arm_ = -1.0f;  // current arm length; negative until first placed
};

}  // namespace purr
