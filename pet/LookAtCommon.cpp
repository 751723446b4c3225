/*
 * Drives a HeadGaze solver with a world point that follows the DetectorCommon's last target. Start
 * runs SetUp, which makes the point, lets SetIK fill ik and then joins the two. Update chooses
 * between ToOn and ToOff and fades the weight; while ik is empty it does nothing.
 */
#include "pet/LookAtCommon.h"

#include "pet/AnimCommon.h"
#include "pet/DetectorCommon.h"
#include "pet/GazeSteps.h"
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
    // SetIK has to run before the next line, which can only bind a solver already held in ik.
    SetIK();
    if (platform::HeadGaze* gaze = ik.Get()) gaze->target = lookTarget;
}

// Without an animCommon no motion switches the gaze off; the detector and the distance check still
// can.
bool LookAtCommon::IsNotUseLookIKMotion() const {
    return animCommon && animCommon->IsOffLookIKMotion();
}

void LookAtCommon::Update() {
    platform::HeadGaze* solver = ik.Get();
    if (!solver) return;
    bool off = IsNotUseLookIKMotion() || !detector || detector->NoTarget();
    glm::vec3 targetPos(0.0f);
    if (!off) {
        targetPos = detector->GetLastTargetPos();
        // Distance counts from the solver's own object, so a target 0.1 away from it turns the
        // gaze off.
        if (glm::distance(targetPos, solver->transform().Position()) < TOO_NEAR) off = true;
    }
    if (off)
        ToOff();
    else
        ToOn(targetPos);

    gaze::FadeWeight(*solver, weight, weight_target, speed_weightChange, engine().Time().deltaTime);
}

void LookAtCommon::MoveLookTarget(const glm::vec3& to) {
    gaze::TrailTowards(lookTarget.Get(), to, speed_target, engine().Time().deltaTime);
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
