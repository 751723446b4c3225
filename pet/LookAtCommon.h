// pet — head turning in its plain form, for avatars: aims the solver a variant supplies at the
// newest head its DetectorCommon sees, with the same lag and fade as the play pets.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/anim/HeadGaze.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/WeakRef.h"

namespace purr {

class AnimCommon;
class DetectorCommon;

class LookAtCommon : public platform::Component {
  public:
    // Nearer than this the head would bend to the avatar's own feet.
    static constexpr float TOO_NEAR = 0.18f;

    DetectorCommon* detector = nullptr;
    AnimCommon* animCommon = nullptr;
    std::shared_ptr<const platform::Prefab> lookTargetTemplate;  // a bare point when unset
    platform::WeakRef<platform::GameObject> lookTarget;
    platform::WeakRef<platform::HeadGaze> ik;
    float MAX_WEIGHT = 0.85f;
    float speed_target = 8.0f;
    float speed_weightChange = 5.0f;
    float weight = 0.0f;
    float weight_target = 0.0f;

    // Makes the look target, has the variant supply the solver, and aims the solver at the target.
    virtual void SetUp();
    virtual bool IsNotUseLookIKMotion() const;
    void ToOff();
    void ToOn(const glm::vec3& targetPos);

  protected:
    // Fills ik; the avatar's variant knows where its body keeps the solver.
    virtual void SetIK() {}
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void MoveLookTarget(const glm::vec3& to);
};

}  // namespace purr
