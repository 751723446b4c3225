/*
 * Aims a HeadGaze solver at a free point in the world that trails the Detector's last target.
 * Start gathers its collaborators from the parent object and the Detector from its own. Each
 * Update then picks ToOn or ToOff, which set weight_target and move the point, and finally fades
 * the weight towards that goal.
 */
#include "pet/LookAt.h"

#include "pet/CatAI_Stroll.h"
#include "pet/CatCtrl_AI.h"
#include "pet/CatSetter_Play.h"
#include "pet/Detector.h"
#include "pet/GazeSteps.h"
#include "platform/anim/HeadGaze.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace purr {

void LookAt::Start() {
    platform::GameObject* holder = transform().Parent() ? &transform().Parent()->Owner() : nullptr;
    if (!ik && holder)
        if (auto* setter = holder->GetComponent<CatSetter_Play>())
            if (setter->body) ik = setter->body->GetComponentInChildren<platform::HeadGaze>(true);
    if (!catCtrl_AI && holder) catCtrl_AI = holder->GetComponent<CatCtrl_AI>();
    if (!catAI_Stroll && holder) catAI_Stroll = holder->GetComponent<CatAI_Stroll>();
    if (!detector) detector = GetComponent<Detector>();
    if (!lookTarget) {
        platform::GameObject& made = engine().CreateGameObject("LookTarget", &transform());
        made.transform().SetLocalPosition(glm::vec3(0.0f));
        lookTarget = &made;
    }
    if (ik) ik->target = lookTarget;
    // Free in the world, it lags behind when the pet turns instead of swinging with it.
    lookTarget->transform().SetParent(nullptr);
}

void LookAt::Update() {
    platform::HeadGaze* solver = ik.Get();
    if (!solver || !lookTarget) return;
    // A missing controller or detector counts as off, and the order of the tests keeps a null one
    // from being dereferenced.
    bool off = !catCtrl_AI || catCtrl_AI->NotUseLookIK() || !detector || detector->NoTarget();
    glm::vec3 targetPos(0.0f);
    if (!off) {
        targetPos = detector->GetLastTargetPos();
        const platform::Transform* holder = transform().Parent();
        const glm::vec3 from = holder ? holder->Position() : transform().Position();
        // Measured from the parent when there is one, not from the trigger: at 0.1 the gaze goes
        // off, at exactly 0.18 it stays on.
        if (glm::distance(targetPos, from) < TOO_NEAR) off = true;
    }
    if (off)
        ToOff();
    else
        ToOn(targetPos);

    gaze::FadeWeight(*solver, weight, weight_target, speed_weightChange, engine().Time().deltaTime);
}

void LookAt::MoveLookTarget(const glm::vec3& to) {
    gaze::TrailTowards(lookTarget.Get(), to, speed_target, engine().Time().deltaTime);
}

void LookAt::ToOff() {
    weight_target = 0.0f;
    // The point heads home while the weight fades, so the next gaze need not start from the old
    // target's place.
    MoveLookTarget(transform().Position());
}

void LookAt::ToOn(const glm::vec3& targetPos) {
    weight_target = MAX_WEIGHT;
    MoveLookTarget(targetPos);
}

void LookAt::OnDestroy() {
    // The point no longer hangs under the pet, so it would outlive it.
    if (lookTarget) engine().Destroy(lookTarget.Get());
}

}  // namespace purr
