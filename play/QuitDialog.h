// play — asks before the game closes (Esc on the desktop with nothing else open).
#pragma once

#include "core/DialogCommon.h"

namespace purr {

class QuitDialog : public DialogCommon {
  public:
    void QuitBtn();    // the game closes, every change already stored
    void CancelBtn();  // back to the game
};

}  // namespace purr
