/*
 * Runs the course from first frame to result: it adds up play time, offers the hint once, counts
 * collected items and clears the course when the goal is reached. The cleared flag is the shared
 * switch: once set, it stops further counting, the hint offer and the quit report. The goal comes
 * from the stage generator, which must set it before Start shows it.
 */
#include "mission/MissionManager.h"

#include "core/TransMethod.h"
#include "mission/HintManager.h"
#include "mission/MissionStageGenerator.h"
#include "mission/UIinMission.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Stores.h"
#include "platform/ui/Widget.h"
#include "sound/SE_Mission.h"
#include "storage/SaveKey.h"
#include "services/AnalyticsManager.h"
#include "storage/SaveMethod.h"

namespace purr {

using namespace platform;

void MissionManager::Start() {
    if (uiInMission) uiInMission->SetScore(0, goalScore);
    TransMethod::DestroyPlaySceneMusic();
}

void MissionManager::Update() {
    playTime += engine().Time().deltaTime;
    const float hintTime = missionStageGenerator ? missionStageGenerator->hintTime : 0.0f;
    if (!cleared && !showedHintBtn && missionStageGenerator && playTime >= hintTime) {
        // Set before the offer, so the offer is made once even if no video is ready and the button
        // stays hidden.
        showedHintBtn = true;
        if (hintManager) hintManager->ShowHintBtn();
    }
}

void MissionManager::GetTarget() {
    if (cleared) return;  // nothing is left to count
    ++score;
    if (uiInMission) uiInMission->SetScore(score, goalScore);
    if (se_mission) se_mission->Play("GetItem");
    // The score rises by one per item, so it cannot step over a goal of 1 or more.
    if (score == goalScore) OnClear();
}

void MissionManager::OnClear() {
    if (cleared) return;
    cleared = true;
    const int coins = missionStageGenerator ? missionStageGenerator->resultCoin : 0;
    const int level = missionStageGenerator ? missionStageGenerator->level : 0;
    {
        // The reward and the next course land together or not at all.
        platform::SaveBatch batch;
        SaveMethod::ChangeCoin(coins);
        Storage& store = Stores::Current();
        const int open = store.LoadInt(SaveKey::mission, SaveKey::col_f, 1);
        // Only clearing the newest open course, or one beyond it, opens another: with 3 open,
        // clearing 3 stores 4, while replaying 2 pays coins and leaves the value alone.
        if (level >= open) store.Save(SaveKey::mission, SaveKey::col_f, StoredValue(std::int32_t{open + 1}));
    }
    if (hintManager && hintManager->hintBtn) hintManager->hintBtn->SetActive(false);
    // The coins are already booked here; these delays only pace the display, with the clear text
    // after 0.8 s and the result 1.5 s later.
    Invoke(0.8, [this, coins] {
        if (uiInMission) uiInMission->ShowClearText();
        if (se_mission) se_mission->Play("Clear");
        Invoke(1.5, [this, coins] {
            if (uiInMission) uiInMission->ShowResult(coins);
        });
    });
}

void MissionManager::SendQuitTime() {
    if (cleared || sentQuitTime_) return;
    if (AnalyticsManager::CannotSend()) return;
    // Set only once sending is possible, so a call turned away above can be tried again, while an
    // explicit call followed by OnDestroy reports once.
    sentQuitTime_ = true;
    const std::string key = missionStageGenerator ? missionStageGenerator->GetLevelName() : "Test";
    AnalyticsManager::MissionQuitTime(key, static_cast<int>(playTime));  // whole seconds, cut
}

void MissionManager::OnDestroy() {
    // Closing the game in the middle of a course counts as leaving it.
    SendQuitTime();
}

}  // namespace purr
