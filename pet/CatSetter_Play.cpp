#include "pet/CatSetter_Play.h"

#include "pet/CatAnim.h"
#include "pet/CatParameter.h"
#include "platform/scene/Engine.h"
#include "play/AssetContainer_Play.h"
#include "storage/SaveMethodCat.h"

namespace purr {

void CatSetter_Play::SetUp(int index) {
    // The holder is this pet whatever its body: it must never read or write another pet's record.
    if (auto* parameter = GetComponent<CatParameter>()) parameter->catIndex = index;
    AssetContainer* container = assetContainer_Play ? assetContainer_Play : assetContainer;
    const platform::Prefab* bodyTemplate = container ? container->BodyOf(SaveMethodCat::GetShape(index)) : nullptr;
    if (!bodyTemplate) return;  // a shape without a body: the holder stays, bare
    body = &engine().Instantiate(*bodyTemplate, &transform());
    catBody = body->GetComponent<CatBody>();
    if (catBody) catBody->InitSet(index);
    if (auto* parameter = GetComponent<CatParameter>()) parameter->catIndex = index;
    if (auto* anim = GetComponent<CatAnim>()) anim->anim = body->GetComponentInChildren<platform::Animator>(true);
    if (!uiInCat) uiInCat = gameObject().GetComponentInChildren<UIinCat>(true);
    if (uiInCat) uiInCat->ShowName(index);
    if (uiInCat && assetContainer_Play) {
        uiInCat->playerCamera = assetContainer_Play->playerCam;
        uiInCat->catCamera = assetContainer_Play->catCam;
    }
}

}  // namespace purr
