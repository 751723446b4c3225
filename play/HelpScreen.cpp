/*
 * Opens and closes the help page and leads on to the controls page, closing the first before
 * opening the second.
 */
#include "play/HelpScreen.h"

#include "core/TransMethod.h"
#include "play/ControlsDialog.h"

namespace purr {

void HelpScreen::Start() {
    if (noteForData) noteForData->SetActive(!TransMethod::IsiOSDevice());
}

void HelpScreen::OpenHelp() {
    Open();
    // Read before the hint is switched off below; read afterwards, it would always count as
    // hidden.
    const bool hintShown = fingerInstruction && fingerInstruction->ActiveSelf();
    const bool petView = catCam && catCam->ActiveInHierarchy();
    if (openControlsBtn) openControlsBtn->SetActive(!hintShown && !petView);
    if (fingerInstruction) fingerInstruction->SetActive(false);
}

void HelpScreen::CloseHelp() {
    Close();
}

void HelpScreen::OpenControls() {
    CloseHelp();
    if (controlsDialog) controlsDialog->Open();
}

}  // namespace purr
