/*
 * Offers a rewarded video through a button that starts hidden and hides again when pressed; the
 * reward marks the items and turns the camera rig.
 */
#include "mission/HintManager.h"

#include "mission/MainCamParent_TP.h"
#include "platform/diag/EventLog.h"
#include "sound/SE_Mission.h"

namespace purr {

using namespace platform;

void HintManager::Awake() {
    rewardType = "Hint";
    if (hintBtn) hintBtn->SetActive(false);
}

void HintManager::ShowHintBtn() {
    if (hintBtn && (SecondaryVidLoaded() || PrimaryVidLoaded())) hintBtn->SetActive(true);
}

void HintManager::HintBtn() {
    if (hintBtn) hintBtn->SetActive(false);
    ShowRewardedVid();
}

void HintManager::OnRewarded() {
    GameObject* last = nullptr;
    // Collected items lose this tag at once, so they get no marker. The camera faces the last item
    // found, not the nearest; with none left it stays put.
    for (GameObject* item : engine().FindGameObjectsWithTag("CollectItem")) {
        if (hintMarker) engine().Instantiate(*hintMarker, item->transform().Position(), glm::quat(1, 0, 0, 0), &item->transform());
        last = item;
    }
    if (last && mainCamParent) mainCamParent->Look(last->transform().Position());
    if (se_mission) se_mission->Play("ShowTarget");
}

}  // namespace purr
