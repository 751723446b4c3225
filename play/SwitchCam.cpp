#include "play/SwitchCam.h"

#include "core/DialogCommon.h"
#include "core/ProcessState.h"
#include "platform/audio/AudioSource.h"
#include "sound/SE_Common.h"

namespace purr {

namespace {
// A fresh start of the game opens in the player's own view again.
[[maybe_unused]] const bool kViewResetRegistered =
    (RegisterProcessStateReset([] { SwitchCam::view = SwitchCam::View::Player; }), true);

void Show(platform::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void Listen(platform::GameObject* o, bool on) {
    if (!o) return;
    if (auto* listener = o->GetComponentInChildren<platform::AudioListener>(true)) listener->SetEnabled(on);
}
}  // namespace

void SwitchCam::Start() {
    if (view == View::Cam)
        SetView(View::Cam);
    else
        Show(playerFigure, false);
}

void SwitchCam::SwitchBtn() {
    if (generalSE) generalSE->Play("SwitchCamBtn");
    SetView(view == View::Player ? View::Cam : View::Player);
}

void SwitchCam::SetView(View next) {
    view = next;
    const bool cam = next == View::Cam;
    Show(catCam, cam);
    Show(camIcon, cam);
    Show(manIcon, !cam);
    Show(zoomStick, cam);
    Show(zoomBtn, cam);
    Show(moveStick, !cam);
    if (cam && controlsDialog) controlsDialog->Close();
    // One ear at a time: the pet camera hears from where it looks.
    Listen(playerCam, !cam);
    Listen(catCam, cam);
    Show(lookAtCatBtn, !cam);
    Show(playerControls, !cam);
    Show(playerFigure, cam);
}

}  // namespace purr
