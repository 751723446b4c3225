/*
 * Runs the play screen's overlay: the coin counter, the message panel, toasts, the buttons and a
 * queue of dialogs waiting their turn. Awake loads the coins, Start shows them and schedules the
 * controls dialog, and Update opens a waiting dialog when none is showing and moves the counter
 * upwards. coin is the saved amount and dispCoinCount the one on the screen, both in units of
 * which kUnitsPerCoin make one displayed coin. Delayed steps go through Invoke.
 */
#include "play/UIinPlay.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/DialogCommon.h"
#include "core/TransData.h"
#include "core/TransMethod.h"
#include "platform/diag/EventLog.h"
#include "platform/storage/Stores.h"
#include "play/ControlsDialog.h"
#include "play/HelpScreen.h"
#include "play/MenuScreen.h"
#include "play/MissionDialog.h"
#include "play/MoveDialog.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"

namespace purr {

namespace {
constexpr int kUnitsPerCoin = 10;
constexpr double kMessageDelay = 0.7;  // the level-up sound comes with it
constexpr double kMessageShown = 3.0;
constexpr double kCoinFlash = 2.0;
constexpr double kControlsDelay = 1.0;  // once the pets have come in
}  // namespace

void UIinPlay::Awake() {
    // Before anything can earn coins this frame, so a gain adds to the stored amount.
    coin = dispCoinCount = SaveMethod::GetCoin();
}

void UIinPlay::Start() {
    if (messagePanel) messagePanel->SetActive(false);
    ShowCoins(dispCoinCount);
    Invoke(kControlsDelay, [this] { DispControlsDialog(); });
    if (moreAppsBtn && TransMethod::IsP20lite()) moreAppsBtn->SetActive(false);
}

void UIinPlay::Update() {
    if (!waiting_.empty() && !IsDialogOpen()) {
        // Taken out of the queue before it is judged, so an entry that is no longer wanted is
        // dropped, and Open can queue another dialog without touching this one.
        Waiting next = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        if (next.dialog && (!next.stillWanted || next.stillWanted())) next.dialog->Open();
    }
    if (dispCoinCount >= coin) return;
    // One displayed coin a frame: from 100 to 125 the steps are 110, 120 and, through the clamp,
    // 125, which read as 11, 12 and 12.
    dispCoinCount = std::clamp(dispCoinCount + kUnitsPerCoin, 0, coin);
    ShowCoins(dispCoinCount);
}

void UIinPlay::ShowCoins(int units) {
    if (coinTxt) coinTxt->text = std::to_string(units / kUnitsPerCoin);
}

void UIinPlay::AddCoinCount(int increment) {
    // Saturates instead of wrapping round to a debt.
    const std::int64_t total = static_cast<std::int64_t>(coin) + increment;
    // The sum is made in 64 bits, where two ints cannot overflow, and only then cut back to the
    // range of int.
    coin = static_cast<int>(
        std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // Saved at once, while the number on the screen catches up in Update.
    SaveMethod::SaveCoin(coin);
    if (increment == 0 || !coinTxt) return;
    // Any colour but the still one means a flash is already running; no second timer is booked,
    // and the flash ends two seconds after it began.
    if (coinTxt->color == coinTxtStill) {
        coinTxt->color = coinTxtChange;
        Invoke(kCoinFlash, [this] { RestoreCoinTxtColor(); });
    }
}

void UIinPlay::RestoreCoinTxtColor() {
    if (coinTxt) coinTxt->color = coinTxtStill;
}

void UIinPlay::DisplayPanel(const std::string& mes) {
    temp = mes;
    Invoke(kMessageDelay, [this] { ExeDisplay(); });
}

void UIinPlay::ExeDisplay() {
    if (messageTxt) messageTxt->text = temp;
    if (messagePanel) messagePanel->SetActive(true);
    platform::EventLog::Record("message", temp);
    // Each showing takes a number, and its timer closes the panel only if no later one has come.
    // With messages shown at 0 s and 2 s, the timer at 3 s finds the number 2 and does nothing,
    // and the one at 5 s closes the panel.
    const int shown = ++shownMessages_;
    Invoke(kMessageShown, [this, shown] {
        if (shown == shownMessages_) PanelOff();
    });
}

void UIinPlay::PanelOff() {
    if (messagePanel) messagePanel->SetActive(false);
}

void UIinPlay::ShowToast(PlayToast::Type type, const std::string& text, float dur) {
    if (PlayToast* old = toast.Get()) {
        // Hidden now so that only the new one shows this frame; gone at the end of it.
        old->gameObject().SetActive(false);
        engine().Destroy(&old->gameObject());
    }
    // Cleared before the template check, so the old toast is forgotten even when no new one can be
    // made.
    toast = {};
    if (!toastTemplate.build) return;
    platform::GameObject& o =
        engine().Instantiate(toastTemplate, safeAreaPanel ? &safeAreaPanel->transform() : &transform());
    if (auto* t = o.GetComponent<PlayToast>()) {
        t->Init(type, text, dur);
        toast = platform::WeakRef<PlayToast>(t);
    }
}

void UIinPlay::MenuBtn() {
    if (menuScreen) menuScreen->Open();
}

void UIinPlay::HelpBtn() {
    if (helpScreen) helpScreen->OpenHelp();
}

void UIinPlay::LoadBehindCover(const std::string& scene) {
    // The cover is raised before the load is requested; Reload goes without it.
    if (loadingPanel) loadingPanel->SetActive(true);
    engine().Scenes().LoadScene(scene);
}

void UIinPlay::CartBtn() {
    LoadBehindCover(TransData::buyScene);
}

void UIinPlay::EditBtn() {
    LoadBehindCover(TransData::editScene);
}

void UIinPlay::LocationEditBtn() {
    LoadBehindCover(TransData::locationEditScene);
}

void UIinPlay::MissionBtn() {
    if (missionDialog) missionDialog->Open();
}

void UIinPlay::MoveBtn() {
    if (moveDialog) moveDialog->Open();
}

void UIinPlay::Reload() {
    engine().Scenes().LoadScene(TransData::playScene);
}

void UIinPlay::DispControlsDialog() {
    if (catCam && catCam->ActiveInHierarchy()) return;
    if (platform::Stores::Current().GetInt(SaveKey::showedControls, 0) != 0) return;
    // The condition repeats the two checks above because the view or the stored flag may change
    // while the dialog waits. The checks above are still needed, since OpenWhenFree does not ask
    // the condition when it can open at once.
    OpenWhenFree(controlsDialog, [this] {
        return !(catCam && catCam->ActiveInHierarchy()) &&
               platform::Stores::Current().GetInt(SaveKey::showedControls, 0) == 0;
    });
}

void UIinPlay::OpenWhenFree(DialogCommon* dialog, std::function<bool()> stillWanted) {
    if (!dialog || dialog->IsOpen()) return;
    // A dialog waits in the queue once at most; a repeated request keeps the first one's place and
    // condition.
    for (const Waiting& w : waiting_)
        if (w.dialog == dialog) return;
    // The queue must be empty too, or a new request could overtake dialogs that are already
    // waiting.
    if (!IsDialogOpen() && waiting_.empty()) {
        dialog->Open();
        return;
    }
    waiting_.push_back({dialog, std::move(stillWanted)});
}

bool UIinPlay::IsDialogOpen() const {
    // Null entries are skipped, and a dialog under an inactive parent does not count as open.
    return std::any_of(dialogs.begin(), dialogs.end(),
                       [](const platform::GameObject* d) { return d && d->ActiveInHierarchy(); });
}

bool UIinPlay::TouchingUI() const {
    return IsDialogOpen() || touchingRayBlockBtn;
}

}  // namespace purr
