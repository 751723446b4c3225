// pet — turns a pet's head towards the newest thing its Detector sees, fading in and out, and only
// while its behaviour lets the head move. Lives on the holder's vision trigger, beside the Detector.
#pragma once

#include <glm/glm.hpp>

#include "platform/anim/HeadGaze.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace purr {

class CatAI_Stroll;
class CatCtrl_AI;
class Detector;

class LookAt : public platform::Component {
  public:
    static constexpr float MAX_WEIGHT = 0.85f;
    // Nearer than this (a ball between its paws) the pet would stare at its own feet.
    static constexpr float TOO_NEAR = 0.18f;

    platform::WeakRef<platform::HeadGaze> ik;  // the body's solver; none, and the head never turns
    // The point the solver aims at; cut loose from the pet at start so it can trail behind.
    platform::WeakRef<platform::GameObject> lookTarget;
    Detector* detector = nullptr;
    CatCtrl_AI* catCtrl_AI = nullptr;
    CatAI_Stroll* catAI_Stroll = nullptr;
    float speed_target = 8.0f;
    float speed_weightChange = 6.0f;
    float weight = 0.0f;
    float weight_target = 0.0f;

    void ToOff();
    void ToOn(const glm::vec3& targetPos);

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void MoveLookTarget(const glm::vec3& to);
};

}  // namespace purr
