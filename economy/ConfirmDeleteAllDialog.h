// economy — "Clear every slot?" before the furniture editor empties the sixteen slots.
#pragma once

#include "core/DialogCommon.h"

namespace purr {

class SlotManager;

class ConfirmDeleteAllDialog : public DialogCommon {
public:
    SlotManager* slotManager = nullptr;
    void OKBtn();
    void CancelBtn() { Close(); }
};

}  // namespace purr
