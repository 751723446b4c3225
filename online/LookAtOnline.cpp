#include "online/LookAtOnline.h"

#include "online/MotionOnline.h"
#include "pet/CatAnim.h"
#include "pet/CatBody.h"
#include "platform/anim/HeadGaze.h"
#include "platform/scene/GameObject.h"

namespace purr {

using namespace platform;

namespace {

// The avatar this collider hangs from: the nearest ancestor with a motion state.
GameObject* Avatar(const Transform& t) {
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        if (p->Owner().GetComponent<MotionOnline>()) return &p->Owner();
    return nullptr;
}

}  // namespace

void LookAtOnline::SetSizePos(float size) {
    transform().SetLocalScale(transform().LocalScale() * size);
    const glm::vec3 shift = transform().Rotation() * glm::vec3(0.0f, 0.16f * size, 0.4f * size);
    transform().SetPosition(transform().Position() + shift);
}

void LookAtOnline::SetIK() {
    GameObject* avatar = Avatar(transform());
    if (!avatar) return;
    if (!motionOnline) motionOnline = avatar->GetComponent<MotionOnline>();
    if (!animCommon) animCommon = avatar->GetComponent<CatAnim>();
    if (auto* body = avatar->GetComponentInChildren<CatBody>(true))
        ik = body->gameObject().GetComponent<HeadGaze>();
}

bool LookAtOnline::IsNotUseLookIKMotion() const {
    if (motionOnline && (motionOnline->temporalNotUseIK || motionOnline->moonwalking)) return true;
    return LookAtCommon::IsNotUseLookIKMotion();
}

void DetectorOnline::SetSelfHead() {
    if (GameObject* avatar = Avatar(transform()))
        if (auto* body = avatar->GetComponentInChildren<CatBody>(true)) selfHeadCol = body->headCol;
}

void DetectorOnline::Update() {
    // A pet that has gone (its player left) or hides its head is no longer looked at.
    std::erase_if(targets, [](const WeakRef<GameObject>& t) { return !t || !t->ActiveInHierarchy(); });
}

}  // namespace purr
