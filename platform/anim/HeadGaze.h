// platform/anim — turns a head (and, for part of the way, its neck) towards a point, on top of
// the animated pose. Weight 0 leaves the pose alone, 1 aims the head straight at the target as far
// as the limits allow. Bones face +z with +y up, as the bodies are built.
//
// On a body with an Animator the solver runs right after each pose; elsewhere in its own
// LateUpdate, from the rest pose it found at start.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/WeakRef.h"

namespace purr::platform {

class Transform;
class GameObject;
class Animator;

class HeadGaze : public Component {
public:
    Transform* head = nullptr;
    Transform* neck = nullptr;    // optional
    WeakRef<GameObject> target;   // followed while it lives, else targetPoint
    glm::vec3 targetPoint{0.0f};
    float neckShare = 0.4f;       // of the turn the neck takes
    float maxYawDegrees = 70.0f;  // each side, per bone, from where the pose points it
    float maxPitchDegrees = 40.0f;

    // Sets the weight at once (ends a fade).
    void SetWeight(float weight);
    // Moves the weight linearly to `to` over `seconds`.
    void FadeWeight(float to, float seconds);
    float Weight() const { return weight_; }
    glm::vec3 TargetPosition() const;

    // Advances the fade by `dt` and turns the bones from their current pose.
    void Apply(float dt);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    friend class Animator;
    void TurnBone(Transform& bone, const glm::vec3& aim, float fraction);

    float weight_ = 0;
    float fadeTo_ = 0, fadeRate_ = 0;  // rate 0: no fade
    bool driven_ = false;              // an Animator runs this solver
    glm::quat restHead_{1, 0, 0, 0}, restNeck_{1, 0, 0, 0};
};

}  // namespace purr::platform
