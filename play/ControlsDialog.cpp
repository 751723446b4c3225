/*
 * Closes the page and, if the save does not yet say it was shown, records that and turns on the
 * finger hint.
 */
#include "play/ControlsDialog.h"

#include "platform/storage/Stores.h"
#include "storage/SaveKey.h"

namespace purr {

void ControlsDialog::CloseBtn() {
    Close();
    auto& store = platform::Stores::Current();
    if (store.GetInt(SaveKey::showedControls, 0) != 0) return;
    store.SetInt(SaveKey::showedControls, 1);
    if (fingerInstruction) fingerInstruction->SetActive(true);
}

}  // namespace purr
