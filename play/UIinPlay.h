// play — the play screen's controller. For now the coin display and the message panel, which the
// pets' care and level-ups report to; the menus and dialogs join it later.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Widget.h"

namespace purr {

class UIinPlay : public platform::Component {
  public:
    platform::GameObject* messagePanel = nullptr;
    platform::Label* messageTxt = nullptr;
    std::string temp;       // the message waiting to be shown
    int coin = 0;           // stored coin units ("COIN"); a shown coin is 10 units
    int dispCoinCount = 0;  // the units the label shows now; counts up to `coin`
    platform::Label* coinTxt = nullptr;
    platform::Color coinTxtStill = platform::ui_colors::kBrown;
    platform::Color coinTxtChange = platform::ui_colors::kSelected;

    // Adds coin units and stores the total at once; the label flashes for a gain.
    void AddCoinCount(int increment);
    void RestoreCoinTxtColor();
    // Shows `mes` on the message panel 0.7 s from now, for 3 s.
    void DisplayPanel(const std::string& mes);
    void ExeDisplay();
    void PanelOff();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void ShowCoins(int units);
    int shownMessages_ = 0;  // so that an older message's timer does not close a newer one
};

}  // namespace purr
