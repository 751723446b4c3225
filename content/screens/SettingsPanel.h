// content/screens — the settings panel of the play screen and the menu's button to it.
#pragma once

#include "platform/scene/Engine.h"

namespace purr {
class SettingsDialog;
class UIinPlay;
}  // namespace purr

namespace purr::screens {

// Builds the panel into `layer` (the screen's dialog layer) and puts its button on the menu's
// card ("menuScreenCard") when there is one: the menu closes and the panel opens.
SettingsDialog& BuildSettingsPanel(platform::Engine& e, platform::GameObject& layer, UIinPlay& ui);

}  // namespace purr::screens
