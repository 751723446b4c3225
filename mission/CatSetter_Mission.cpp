/*
 * Builds the locked pet under the holder as the scene opens, after writing its mission parameter
 * back as 0. The pet's experience gives a level and the level a size, which scales both the body
 * and the holder's character controller so that the two keep matching.
 */
#include "mission/CatSetter_Mission.h"

#include "core/TransMethod.h"
#include "pet/CatAnim.h"
#include "pet/CatBody.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Engine.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

using namespace platform;

void CatSetter_Mission::Awake() {
    const int index = SaveMethod::GetLockedCatIndex();
    SaveMethodCat::SaveMissionParam(index, 0);  // the full gauge is spent on entering
    SetUp(index);
}

void CatSetter_Mission::SetUp(int index) {
    if (const Prefab* bodyTemplate = assetContainer ? assetContainer->BodyOf(SaveMethodCat::GetShape(index)) : nullptr) {
        body = &engine().Instantiate(*bodyTemplate, transform().Position(), transform().Rotation(), &transform());
        if (auto* catBody = body->GetComponent<CatBody>()) catBody->InitSet(index);
        if (auto* anim = GetComponent<CatAnim>()) anim->anim = body->GetComponentInChildren<Animator>(true);
    }
    size = TransMethod::CalcSize(TransMethod::GetLevel(SaveMethodCat::GetExp(index)));
    if (body) body->transform().SetLocalScale(glm::vec3(size));
    if (auto* cc = GetComponent<CharacterController>()) {
        // Computed from the unscaled base values, so a second SetUp does not scale twice. A size
        // of 2 gives radius 0.18, height 0.48, centre 0.26 and step 0.12; the skin width stays
        // fixed.
        cc->SetRadius(baseRadius * size);
        cc->SetHeight(baseHeight * size);
        cc->SetCenter({0.0f, baseCenterHeight * size, 0.0f});
        cc->SetStepOffset(baseStep * size);
        cc->SetSkinWidth(0.01f);
    }
}

}  // namespace purr
