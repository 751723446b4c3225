/*
 * Replaces the body shown for the locked pet and passes wear on to it. SetCat discards the old
 * body, reads the locked index and lets SetUp spawn the new one. The Update calls reach the wear
 * through catBody and do nothing while it is null.
 */
#include "creation/DispCatBody.h"

#include "core/ResData.h"
#include "pet/CatAnim.h"
#include "platform/scene/Engine.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

void DispCatBody::SetCat() {
    if (body) CatBody::Discard(*body);
    // Cleared before SetUp, which may return early without a body; a kept pointer would then name
    // the discarded one.
    body = nullptr;
    catBody = nullptr;
    catIndex = SaveMethod::GetLockedCatIndex();
    SetUp(catIndex);
}

void DispCatBody::SetUp(int index) {
    const platform::Prefab* bodyTemplate =
        assetContainer ? assetContainer->BodyOf(SaveMethodCat::GetShape(index)) : nullptr;
    if (!bodyTemplate) return;
    body = &engine().Instantiate(*bodyTemplate, &transform());
    catBody = body->GetComponent<CatBody>();
    if (catBody) {
        catBody->InitSet(index);
        if (catBody->IsDog()) {
            auto& t = body->transform();
            // Turning the offset by the body's own local rotation moves the dog along its own
            // forward axis, whichever way the prefab faces.
            t.SetLocalPosition(t.LocalPosition() + t.LocalRotation() * glm::vec3(0, 0, kDogForward));
        }
    }
    if (auto* anim = GetComponent<CatAnim>()) {
        anim->anim = body->GetComponentInChildren<platform::Animator>(true);
        anim->SetAnim(CatAnim::SIT_DIRECT);
    }
}

void DispCatBody::UpdateHat(int num) {
    if (catBody) catBody->SetHat(num);
}
void DispCatBody::UpdateGlass(int num) {
    if (catBody) catBody->SetGlass(num);
}
void DispCatBody::UpdateCollar(int num) {
    if (catBody) catBody->SetRing(num);
}
void DispCatBody::UpdateBack(int num) {
    if (catBody) catBody->SetBack(num);
}

void DispCatBody::Naked() {
    UpdateCollar(-1);
    UpdateHat(-1);
    UpdateGlass(-1);
    UpdateBack(-1);
}

void DispCatBody::HideBody() {
    if (body) body->SetActive(false);
}
void DispCatBody::ShowBody() {
    if (body) body->SetActive(true);
}

}  // namespace purr
