/*
 * Both answers close the dialog; quitting then asks the engine to stop.
 */
#include "play/QuitDialog.h"

#include "platform/scene/Engine.h"

namespace purr {

void QuitDialog::QuitBtn() {
    Close();
    engine().RequestQuit();
}

void QuitDialog::CancelBtn() { Close(); }

}  // namespace purr
