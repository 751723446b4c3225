/*
 * Keeps the care panel in step with one locked pet. Each frame RefreshPanel looks up the pet's
 * components afresh and shows or hides the buttons by its AI state. The button handlers pass
 * orders to those same components, and the panel follows at the next refresh. Both sides share
 * `lockedCat`, which ChangeCat replaces, so a component pointer should not be kept across frames.
 */
#include "play/LockOnManager.h"

#include <algorithm>

#include "core/DialogCommon.h"
#include "core/TransData.h"
#include "core/TransMethod.h"
#include "pet/ActionController.h"
#include "pet/CatCtrl_AI.h"
#include "pet/CatGenerator.h"
#include "pet/CatParameter.h"
#include "pet/Food.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WorldAnchor.h"
#include "play/PlayerTouch.h"
#include "play/SelectActionDialog.h"
#include "sound/SE_Common.h"
#include "platform/ui/RichText.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

using platform::GameObject;
using State = CatCtrl_AI::State;

namespace {

// Acts only when the active flag differs, so the refresh in each frame does not switch an object
// that is already right. Null is ignored.
void Show(GameObject* o, bool on) {
    if (o && o->ActiveSelf() != on) o->SetActive(on);
}

// The component may sit on the pet's holder or on an object below it, so the holder is tried first
// and then its children.
template <class T>
T* OnPet(GameObject* pet) {
    if (!pet) return nullptr;
    if (T* t = pet->GetComponent<T>()) return t;
    return pet->GetComponentInChildren<T>(true);
}

}  // namespace

void LockOnManager::Start() {
    // With a single pet there is no other to change to.
    if (catGenerator && catGenerator->cats.size() == 1) Show(changeBtn, false);
    // The pets read their records when they start, which may be after us.
    CatParameter* param = OnPet<CatParameter>(lockedCat);
    if (param && param->Started())
        SetName(*param);
    else
        namePending_ = param != nullptr;
}

void LockOnManager::Update() {
    // Finishes the naming that Start had to put off, and gives up if the locked pet has no
    // parameter component.
    if (namePending_) {
        CatParameter* param = OnPet<CatParameter>(lockedCat);
        if (!param) {
            namePending_ = false;
        } else if (param->Started()) {
            SetName(*param);
            namePending_ = false;
        }
    }
    RefreshPanel();
}

platform::Camera* LockOnManager::ActiveCamera() const {
    return PlayerTouch::ActiveCamera(playerCam, catCam);
}

// The limit itself counts as near: if a level's near distance were 0.5, the pet would be near up
// to 0.525.
bool LockOnManager::IsNear(int level) const {
    if (!player || !lockedCat) return false;
    return TransMethod::GetDistance_HeightAdjusted(*player, *lockedCat) <=
           TransMethod::GetNearDistance(level) + kNearMargin;
}

// Call and pat exclude each other, call for a far pet and pat for a near one, while feeding is
// offered at any distance.
void LockOnManager::CommonPartStillStroll(int level) {
    const bool near = IsNear(level);
    Show(callBtn, !near);
    Show(feedBtn, true);
    Show(patBtn, near);
}

void LockOnManager::RefreshPanel() {
    CatParameter* param = OnPet<CatParameter>(lockedCat);
    CatCtrl_AI* ctrl = OnPet<CatCtrl_AI>(lockedCat);
    if (!param || !ctrl) return;
    auto closeTricks = [this] {
        if (selectActionDialog && selectActionDialog->IsOpen()) selectActionDialog->Close();
    };
    auto careHidden = [this] {
        Show(callBtn, false);
        Show(feedBtn, false);
        Show(patBtn, false);
    };
    // A case sets only the objects it names, and the others keep what they had. Stroll, for
    // example, leaves `finishPatBtn` alone, which is why FinishPatBtn and ChangeCat hide it
    // themselves.
    switch (ctrl->state) {
        case State::Still:
            CommonPartStillStroll(param->level);
            Show(actionBtn, true);
            Show(actionStartTxt, true);
            Show(actionEndTxt, false);
            Show(finishPatBtn, false);
            Show(touchMeTxt, false);
            break;
        case State::Stroll:
            CommonPartStillStroll(param->level);
            Show(actionBtn, false);
            // The trick list is opened from Still, so it must go once the pet walks off.
            closeTricks();
            break;
        case State::Action:
            careHidden();
            Show(actionBtn, true);
            Show(actionStartTxt, false);
            Show(actionEndTxt, true);
            break;
        case State::Call:
        case State::Feed:
            careHidden();
            Show(actionBtn, false);
            break;
        case State::Pat:
            careHidden();
            Show(actionBtn, false);
            Show(finishPatBtn, true);
            Show(touchMeTxt, true);
            // Set on every refresh, because both the locked pet and the active camera can change.
            if (touchMeTxt) {
                if (auto* anchor = touchMeTxt->GetComponent<platform::WorldAnchor>()) {
                    anchor->target = lockedCat;
                    anchor->camera = ActiveCamera();
                }
            }
            break;
        case State::Chodai:
            Show(callBtn, false);
            Show(feedBtn, true);
            Show(patBtn, IsNear(param->level));
            Show(actionBtn, false);
            closeTricks();
            break;
    }
    // Follows the gauge in every state, outside the switch.
    if (missionSlider) missionSlider->SetValue(static_cast<float>(param->missionParam));
}

void LockOnManager::SetName(const CatParameter& catParameter) {
    if (!nameTxt) return;
    nameTxt->text = platform::PlainText(catParameter.name);
    nameTxt->color = catParameter.nameColor;
}

void LockOnManager::ChangeBtn() {
    if (!catGenerator || catGenerator->cats.empty()) return;
    const auto& cats = catGenerator->cats;
    // With three pets, index 2 leads to (2 + 1) % 3 = 0. With one pet the index stays 0 and the
    // same pet is locked again.
    const auto at = std::find(cats.begin(), cats.end(), lockedCat);
    // A locked pet missing from the list starts the round again from the first.
    const size_t next = at == cats.end() ? 0 : (static_cast<size_t>(at - cats.begin()) + 1) % cats.size();
    // A null entry in the next place cancels the change; it is not skipped over.
    if (!cats[next]) return;
    ChangeCat(*cats[next]);
    LookAtCat();
}

// The pat controls are hidden here because the new pet's state may not touch them, and the mission
// dialog closes because it was opened for the earlier pet.
void LockOnManager::ChangeCat(GameObject& nextCat) {
    Show(finishPatBtn, false);
    Show(touchMeTxt, false);
    if (missionDialog) missionDialog->Close();
    lockedCat = &nextCat;
    // The name is set directly below, so the wait begun in Start is dropped.
    namePending_ = false;
    if (CatParameter* param = OnPet<CatParameter>(lockedCat)) {
        SetName(*param);
        // MissionButton takes the locked pet's index from the save, so the index has to be stored
        // at each change.
        SaveMethod::SaveLockedCatIndex(param->catIndex);
    }
    if (generalSE) generalSE->Play("ChangeBtn");
}

void LockOnManager::LookAtCat() {
    if (player && lockedCat) TransMethod::LookAt(player->transform(), lockedCat->transform());
}

void LockOnManager::CallBtn() {
    if (CatCtrl_AI* ctrl = OnPet<CatCtrl_AI>(lockedCat)) ctrl->OnCall();
}

void LockOnManager::FeedBtn() {
    CatParameter* param = OnPet<CatParameter>(lockedCat);
    if (!param || !player) return;
    // Levels up to 6 get the milk bowl, 7 and above the dry food bowl.
    const auto& bowlTemplate = param->level < kDryFoodLevel ? milkBowlTemplate : dryFoodBowlTemplate;
    if (!bowlTemplate) return;
    platform::Transform& from = player->transform();
    GameObject& bowl = engine().Instantiate(*bowlTemplate, from.Position(), from.Rotation());
    Food* food = bowl.GetComponent<Food>();
    if (food) food->SetBowlMat(SaveMethodCat::GetCollar(param->catIndex));
    // The bowl spawns at the player's position with the player's rotation, so its own forward is
    // the way the player faces.
    bowl.transform().SetPosition(bowl.transform().Position() + bowl.transform().Forward() * kBowlAhead);
    TransMethod::SetSize(bowl, param->size);
    CatCtrl_AI* ctrl = OnPet<CatCtrl_AI>(lockedCat);
    // Only a pet with room in its stomach and a controller is given the bowl. Otherwise the bowl
    // must be cleared away, by its Food or, if it has none, by the engine after `kUntouchedLife`.
    if (param->stomachLevel < TransData::GAGE_MAXVALUE && ctrl)
        ctrl->OnFeed(bowl);
    else if (food)
        food->PreDestroyFood();  // a full pet leaves it; it goes by itself
    else
        engine().Destroy(&bowl, Food::kUntouchedLife);
}

void LockOnManager::PatBtn() {
    if (CatCtrl_AI* ctrl = OnPet<CatCtrl_AI>(lockedCat)) ctrl->OnPat();
}

// Sends the pet back to rest and sets the patted time to zero, so the next patting does not start
// from this one's total. The controls are hidden at once, as not every state hides them.
void LockOnManager::FinishPatBtn() {
    if (CatCtrl_AI* ctrl = OnPet<CatCtrl_AI>(lockedCat))
        ctrl->ReturnStill(CatCtrl_AI::ReturnStillMode::StandSit);
    if (playerTouch) playerTouch->pattedTime = 0.0f;
    Show(finishPatBtn, false);
    Show(touchMeTxt, false);
}

void LockOnManager::ActionBtn() {
    CatCtrl_AI* ctrl = OnPet<CatCtrl_AI>(lockedCat);
    if (!ctrl) return;
    // One button does both jobs: in Still it opens the trick list, otherwise it ends the running
    // trick. The panel shows it only in Still and Action.
    if (ctrl->state != State::Still) {
        if (ActionController* actions = OnPet<ActionController>(lockedCat))
            actions->FinishAction(true, CatCtrl_AI::ReturnStillMode::StandSit);
    } else if (selectActionDialog) {
        selectActionDialog->Open();
    }
}

void LockOnManager::ShowPatBtn() {
    Show(patBtn, true);
}

}  // namespace purr
