// play — the play screen's controller: the coin display, the message panel and toasts, and the
// buttons that lead to the shop, the dress-up and furniture editors, the missions, the move
// dialog, the menu and the help. Pets ask it whether a dialog or a blocking button has the touch.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/Widget.h"
#include "play/PlayToast.h"

namespace purr {

class ControlsDialog;
class DialogCommon;
class GeneralSE;
class HelpScreen;
class MenuScreen;
class MissionDialog;
class MoveDialog;

class UIinPlay : public platform::Component {
  public:
    platform::GameObject* messagePanel = nullptr;
    platform::Label* messageTxt = nullptr;
    std::string temp;                               // the message waiting to be shown
    platform::GameObject* safeAreaPanel = nullptr;  // toasts hang from it
    platform::Prefab toastTemplate;                 // its root carries a PlayToast
    MenuScreen* menuScreen = nullptr;
    HelpScreen* helpScreen = nullptr;
    platform::GameObject* moreAppsBtn = nullptr;
    int coin = 0;           // stored coin units ("COIN"); a shown coin is 10 units
    int dispCoinCount = 0;  // the units the label shows now; counts up to `coin`
    platform::Label* coinTxt = nullptr;
    platform::Color coinTxtStill = platform::ui_colors::kBrown;
    platform::Color coinTxtChange = platform::ui_colors::kSelected;
    MissionDialog* missionDialog = nullptr;
    ControlsDialog* controlsDialog = nullptr;
    platform::GameObject* catCam =
        nullptr;  // the pet camera object; active while the player looks at the pet
    platform::GameObject* loadingPanel = nullptr;
    GeneralSE* generalSE = nullptr;
    std::vector<platform::GameObject*> dialogs;  // while one shows, touches do not reach the scene
    MoveDialog* moveDialog = nullptr;
    platform::WeakRef<PlayToast> toast;  // the toast up now, if any
    bool touchingRayBlockBtn = false;

    // Adds coin units and stores the total at once; the label flashes for a gain.
    void AddCoinCount(int increment);
    void RestoreCoinTxtColor();
    // Shows `mes` on the message panel 0.7 s from now, for 3 s.
    void DisplayPanel(const std::string& mes);
    void ExeDisplay();
    void PanelOff();
    // Replaces the toast up now, if any.
    void ShowToast(PlayToast::Type type, const std::string& text, float dur);

    void MenuBtn();
    void HelpBtn();
    void CartBtn();
    void EditBtn();
    void LocationEditBtn();
    void MissionBtn();
    void MoveBtn();
    void Reload();
    void DispControlsDialog();
    // Opens a dialog that comes up by itself (the controls page, the rating request) now, or, while
    // another dialog shows, once it has closed: one dimmed card at a time. `stillWanted` is asked
    // again before a waiting dialog opens.
    void OpenWhenFree(DialogCommon* dialog, std::function<bool()> stillWanted = {});
    bool IsDialogOpen() const;
    bool TouchingUI() const;
    void RayBlockBtn_Down() { touchingRayBlockBtn = true; }
    void RayBlockBtn_Up() { touchingRayBlockBtn = false; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void ShowCoins(int units);
    void LoadBehindCover(const std::string& scene);
    int shownMessages_ = 0;  // so that an older message's timer does not close a newer one
    struct Waiting {
        DialogCommon* dialog;
        std::function<bool()> stillWanted;
    };
    std::vector<Waiting> waiting_;  // in the order they asked
};

}  // namespace purr
