// play — asks the player to rate the game; either answer ends the asking for good.
#pragma once

#include "core/DialogCommon.h"

namespace purr {

class RateDialog : public DialogCommon {
  public:
    void RateBtn();
    void NoThanksBtn();
    static void NoMore();
};

}  // namespace purr
