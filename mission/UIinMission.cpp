/*
 * Switches the course's screen between the pre-start, play, pause and result panels, and keeps the
 * next scene loading in the background meanwhile. Awake sets the opening state with the pet held
 * still, StartBtn hands over control, and HomeBtn lets the loaded scene take over. A widget
 * pointer left null is skipped.
 */
#include "mission/UIinMission.h"

#include "core/TransData.h"
#include "mission/CatCtrl_TP.h"
#include "mission/MissionManager.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace purr {

using namespace platform;

void UIinMission::Awake() {
    // On the course the arrows steer as W A S D do; the mouse turns the camera.
    Input::Of(engine()).SetArrowsSteer(true);
    if (preStartUIHolder) preStartUIHolder->SetActive(true);
    if (playUIHolder) playUIHolder->SetActive(false);
    if (pauseUIHolder) pauseUIHolder->SetActive(false);
    if (resultUIHolder) resultUIHolder->SetActive(false);
    if (clearTxt) clearTxt->SetActive(false);
    if (loadingPanel) loadingPanel->SetActive(false);
    if (catController) catController->controllable = false;  // until the start
}

void UIinMission::Start() {
    async = engine().Scenes().LoadSceneAsync(TransData::playScene);
    // Without this the play scene would take over as soon as it had loaded, in the middle of the
    // course.
    async->SetAllowSceneActivation(false);
}

void UIinMission::OnDestroy() {
    // Awake set this on the engine's shared input, so it has to be undone when the screen goes;
    // the same holds for the time scale if the course ends while paused.
    Input::Of(engine()).SetArrowsSteer(false);
    if (paused_) engine().SetTimeScale(1.0f);
}

void UIinMission::StartBtn() {
    if (preStartUIHolder) preStartUIHolder->SetActive(false);
    if (playUIHolder) playUIHolder->SetActive(true);
    if (catController) catController->controllable = true;
}

void UIinMission::JumpBtn() {
    // Pausing leaves `controllable` as it is, so the pause needs its own test; `controllable`
    // covers the time before the start.
    if (catController && catController->controllable && !paused_) catController->Jump();
}

void UIinMission::SetPaused(bool paused) {
    paused_ = paused;
    engine().SetTimeScale(paused ? 0.0f : 1.0f);
    if (pauseUIHolder) pauseUIHolder->SetActive(paused);
    if (pauseBtn) pauseBtn->SetActive(!paused);
    if (homeBtn) homeBtn->SetActive(!paused);
}

void UIinMission::PauseBtn() { SetPaused(true); }
void UIinMission::ResumeBtn() { SetPaused(false); }

void UIinMission::HomeBtn() {
    if (clearTxt) clearTxt->SetActive(false);
    if (missionManager) missionManager->SendQuitTime();
    // The next scene must not begin with the clock at 0.
    if (paused_) SetPaused(false);
    TransData::interPointCount += 1;
    if (loadingPanel) loadingPanel->SetActive(true);
    // Start normally has the load under way; this covers a press before it ran.
    if (!async) async = engine().Scenes().LoadSceneAsync(TransData::playScene);
    async->SetAllowSceneActivation(true);
}

void UIinMission::SetTargetImage(TextureRef picture) {
    for (Image* image : {targetImage_direction, targetImage_score})
        if (image) image->sprite = picture;
}

void UIinMission::SetMissionName(const std::string& name) {
    if (dispMissionName) dispMissionName->text = name;
}

void UIinMission::SetScore(int score, int goal) {
    if (dispScore) dispScore->text = std::to_string(score) + "/" + std::to_string(goal);
}

void UIinMission::ShowClearText() {
    if (clearTxt) clearTxt->SetActive(true);
}

void UIinMission::ShowResult(int resultCoin) {
    // Whole-number division drops the remainder: 57 is shown as 5.
    if (resultCoinTxt) resultCoinTxt->text = std::to_string(resultCoin / 10);
    if (resultUIHolder) resultUIHolder->SetActive(true);
    if (playUIHolder) playUIHolder->SetActive(false);
}

}  // namespace purr
