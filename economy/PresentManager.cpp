/*
 * Offers one rewarded video per half-day through a box on the floor. Start compares the current
 * half-day's text with the stored one, and Update then waits for a video to be ready before the
 * box appears. The box leads to the dialog and the dialog to the video; only OnRewarded pays and
 * stores the half-day, so an abandoned video leaves the present uncollected.
 */
#include "economy/PresentManager.h"

#include "core/DateTimeMethod.h"
#include "core/DialogCommon.h"
#include "core/LocalizeGeneral.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Stores.h"
#include "play/PlayToast.h"
#include "play/UIinPlay.h"
#include "services/AnalyticsManager.h"
#include "sound/SE_Common.h"
#include "storage/SaveKey.h"

namespace purr {

void PresentManager::Start() {
    nowTxt = DateTimeMethod::GetNowTxt();
    if (presentBox) presentBox->SetActive(false);
    dateUpdated = platform::Stores::Current().GetString(SaveKey::gotBonusDate, "") != nowTxt;
    if (dateUpdated && VideoReady()) ShowPresentBox();
    SetPresentPos();
}

void PresentManager::Update() {
    // vidLoaded latches on the first showing. Without it, the box that PlayVidBtn hides would be
    // back on the next frame with a video ready.
    if (dateUpdated && !vidLoaded && VideoReady()) ShowPresentBox();
}

void PresentManager::ShowPresentBox() {
    if (presentBox) presentBox->SetActive(true);
    vidLoaded = true;
}

void PresentManager::SetPresentPos() {
    if (!presentBox) return;
    auto& rand = engine().Rand();
    const float x = rand.Range(-presentPosX, presentPosX);
    const float z = rand.Range(0.555f, 0.863f);
    presentBox->transform().SetPosition({x, 0.0f, z});
}

void PresentManager::OpenPresentDialog() {
    if (presentDialog) presentDialog->Open();
    AnalyticsManager::GetBonusData("OpenDialog");
}

void PresentManager::PlayVidBtn() {
    if (presentBox) presentBox->SetActive(false);
    if (presentDialog) presentDialog->Close();
    AnalyticsManager::GetBonusData("PlayVid");
    ShowRewardedVid();
}

void PresentManager::OnRewarded() {
    if (uiInPlayScript) {
        uiInPlayScript->AddCoinCount(REWARD);
        uiInPlayScript->ShowToast(PlayToast::Type::Normal,
                                  LocalizeGeneral::DynamicLocalize("You got coins!", "コインを獲得しました!",
                                                                   "¡Obtuvo monedas!", "Ежедневные монеты!"),
                                  TOAST_SECONDS);
    }
    if (generalSE) generalSE->Play("Bonus");
    // Stores the text taken in Start, the same value compared there, so reopening the scene within
    // the half-day keeps the box hidden.
    platform::Stores::Current().SetString(SaveKey::gotBonusDate, nowTxt);
    AnalyticsManager::GetBonusData("Rewarded");
}

}  // namespace purr
