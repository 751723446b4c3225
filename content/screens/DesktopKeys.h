// content/screens — the desktop's habits on the game's screens: Esc in every scene, the quit
// question of the play screen, and the keyboard and mouse in the play screen's controls page.
#pragma once

#include "platform/scene/Engine.h"

namespace purr {
class UIinPlay;
}

namespace purr::screens {

// Esc (a phone's back button) for the scene just built.
void AddBackKey(platform::Engine& e);
// The quit question in the play screen's dialog layer.
void BuildQuitDialog(platform::Engine& e, platform::GameObject& layer, UIinPlay& ui);
// On the desktop, the keys and the mouse under the touch controls of the controls page
// ("controlsDialogCard" in `layer`), which grows to hold them.
void AddDesktopControls(platform::Engine& e, platform::GameObject& layer);
// Whether the game runs on a desktop (keyboard, mouse, a window) rather than a phone.
bool OnDesktop();

}  // namespace purr::screens
