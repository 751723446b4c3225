// play — the help page: what the buttons do, a note about where the data lives (not on iOS, where
// the system backs it up), and the way to the controls page while the finger hint is not up.
#pragma once

#include "core/DialogCommon.h"

namespace purr {

class ControlsDialog;

class HelpScreen : public DialogCommon {
  public:
    platform::GameObject* noteForData = nullptr;
    platform::GameObject* openControlsBtn = nullptr;
    platform::GameObject* fingerInstruction = nullptr;
    platform::GameObject* catCam = nullptr;  // the pet camera object
    ControlsDialog* controlsDialog = nullptr;

    void OpenHelp();
    void CloseHelp();
    void OpenControls();

  protected:
    void Start() override;
};

}  // namespace purr
