// play — the page that shows how to look after a pet; the first time it closes, the finger hint
// takes over.
#pragma once

#include "core/DialogCommon.h"

namespace purr {

class ControlsDialog : public DialogCommon {
  public:
    platform::GameObject* fingerInstruction = nullptr;

    void CloseBtn();
};

}  // namespace purr
