/*
 * Has the slot manager delete everything on confirmation, then closes; a press while closed does
 * nothing.
 */
#include "economy/ConfirmDeleteAllDialog.h"

#include "economy/SlotManager.h"

namespace purr {

void ConfirmDeleteAllDialog::OKBtn() {
    if (!IsOpen()) return;
    if (slotManager) slotManager->DeleteAll();
    Close();
}

}  // namespace purr
