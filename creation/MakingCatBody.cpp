/*
 * Rebuilds the preview pet from the shape and coat held by MakingManager. GenerateCat drops the
 * old body first, so a repeated call swaps bodies rather than stacking them, and a missing
 * manager, container or prefab leaves the stand empty.
 */
#include "creation/MakingCatBody.h"

#include "creation/MakingManager.h"
#include "pet/CatAnim.h"
#include "platform/scene/Engine.h"

namespace purr {

void MakingCatBody::GenerateCat() {
    DestroyBody();
    if (!makingManager || !assetContainer) return;
    const platform::Prefab* bodyTemplate = assetContainer->BodyOf(makingManager->shape);
    if (!bodyTemplate) return;
    body = &engine().Instantiate(*bodyTemplate, stand ? stand : &transform());
    catBody = body->GetComponent<CatBody>();
    if (catBody) {
        catBody->SetHair(makingManager->GetHairForBody());
        catBody->SetRing(-1);
    }
    if (auto* anim = GetComponent<CatAnim>()) anim->anim = body->GetComponentInChildren<platform::Animator>(true);
}

void MakingCatBody::DestroyBody() {
    if (body) CatBody::Discard(*body);
    body = nullptr;
    catBody = nullptr;
    // The animator was found inside the discarded body, so CatAnim must let go of it too.
    if (auto* anim = GetComponent<CatAnim>()) anim->anim = nullptr;
}

}  // namespace purr
