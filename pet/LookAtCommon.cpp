#include "pet/LookAtCommon.h"

#include <algorithm>
#include <cmath>

#include "pet/AnimCommon.h"
#include "pet/DetectorCommon.h"
#include "platform/scene/GameObject.h"

namespace purr {

void LookAtCommon::Start() {
    if (!detector) detector = GetComponent<DetectorCommon>();
    SetUp();
}

void LookAtCommon::SetUp() {
    if (!lookTarget) {
        const glm::vec3 at = transform().Position();
        if (lookTargetTemplate) {
            lookTarget = &engine().Instantiate(*lookTargetTemplate, at, glm::quat(1, 0, 0, 0));
        } else {
            platform::GameObject& made = engine().CreateGameObject("LookTarget");
            made.transform().SetPosition(at);
            lookTarget = &made;
        }
    }
    SetIK();
    if (platform::HeadGaze* gaze = ik.Get()) gaze->target = lookTarget;
}

bool LookAtCommon::IsNotUseLookIKMotion() const {
    return animCommon && animCommon->IsOffLookIKMotion();
}

void LookAtCommon::Update() {
    platform::HeadGaze* gaze = ik.Get();
    if (!gaze) return;
    bool off = IsNotUseLookIKMotion() || !detector || detector->NoTarget();
    glm::vec3 targetPos(0.0f);
    if (!off) {
        targetPos = detector->GetLastTargetPos();
        if (glm::distance(targetPos, gaze->transform().Position()) < TOO_NEAR) off = true;
    }
    if (off)
        ToOff();
    else
        ToOn(targetPos);

    if (std::abs(weight_target - weight) < 0.001f) return;
    const float t = std::clamp(speed_weightChange * engine().Time().deltaTime, 0.0f, 1.0f);
    weight += (weight_target - weight) * t;
    gaze->SetWeight(weight);
}

void LookAtCommon::MoveLookTarget(const glm::vec3& to) {
    platform::GameObject* point = lookTarget.Get();
    if (!point) return;
    const float f = std::clamp(speed_target * engine().Time().deltaTime, 0.0f, 1.0f);
    point->transform().SetPosition(glm::mix(point->transform().Position(), to, f));
}

void LookAtCommon::ToOff() {
    weight_target = 0.0f;
    MoveLookTarget(transform().Position());
}

void LookAtCommon::ToOn(const glm::vec3& targetPos) {
    weight_target = MAX_WEIGHT;
    MoveLookTarget(targetPos);
}

void LookAtCommon::OnDestroy() {
    if (lookTarget) engine().Destroy(lookTarget.Get());
}

}  // namespace purr
