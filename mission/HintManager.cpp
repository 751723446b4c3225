#include "mission/HintManager.h"

#include "mission/MainCamParent_TP.h"
#include "platform/diag/EventLog.h"
#include "platform/scene/WeakRef.h"
#include "sound/SE_Mission.h"

namespace purr {

using namespace platform;

void HintManager::Awake() {
    if (!rewardedVideo) rewardedVideo = defaultVideo;
    if (hintBtn) hintBtn->SetActive(false);
}

void HintManager::ShowHintBtn() {
    if (hintBtn && VideoReady()) hintBtn->SetActive(true);
}

void HintManager::HintBtn() {
    if (hintBtn) hintBtn->SetActive(false);
    if (!VideoReady()) return;
    WeakRef<HintManager> self(this);
    rewardedVideo->Show([self] {
        if (HintManager* h = self.Get()) h->OnRewarded();
    });
}

void HintManager::OnRewarded() {
    GameObject* last = nullptr;
    for (GameObject* item : engine().FindGameObjectsWithTag("CollectItem")) {
        if (hintMarker) engine().Instantiate(*hintMarker, item->transform().Position(), glm::quat(1, 0, 0, 0), &item->transform());
        last = item;
    }
    if (last && mainCamParent) mainCamParent->Look(last->transform().Position());
    if (se_mission) se_mission->Play("ShowTarget");
}

}  // namespace purr
