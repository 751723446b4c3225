#include "play/UIinPlay.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/diag/EventLog.h"
#include "storage/SaveMethod.h"

namespace purr {

namespace {
constexpr int kUnitsPerCoin = 10;
constexpr double kMessageDelay = 0.7;  // the level-up sound comes with it
constexpr double kMessageShown = 3.0;
constexpr double kCoinFlash = 2.0;
}  // namespace

void UIinPlay::Awake() {
    // Before anything can earn coins this frame, so a gain adds to the stored amount.
    coin = dispCoinCount = SaveMethod::GetCoin();
}

void UIinPlay::Start() {
    if (messagePanel) messagePanel->SetActive(false);
    ShowCoins(dispCoinCount);
}

void UIinPlay::Update() {
    if (dispCoinCount >= coin) return;
    dispCoinCount = std::clamp(dispCoinCount + kUnitsPerCoin, 0, coin);
    ShowCoins(dispCoinCount);
}

void UIinPlay::ShowCoins(int units) {
    if (coinTxt) coinTxt->text = std::to_string(units / kUnitsPerCoin);
}

void UIinPlay::AddCoinCount(int increment) {
    // Saturates instead of wrapping round to a debt.
    const std::int64_t total = static_cast<std::int64_t>(coin) + increment;
    coin = static_cast<int>(
        std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    SaveMethod::SaveCoin(coin);
    if (increment == 0 || !coinTxt) return;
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
    const int shown = ++shownMessages_;
    Invoke(kMessageShown, [this, shown] {
        if (shown == shownMessages_) PanelOff();
    });
}

void UIinPlay::PanelOff() {
    if (messagePanel) messagePanel->SetActive(false);
}

}  // namespace purr
