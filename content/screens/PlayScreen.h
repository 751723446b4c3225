// content/screens — the play screen over the play stage: coins, messages, toasts, the buttons to
// the other scenes, the menu, help, controls, move, region, rating and mission dialogs.
#pragma once

#include "platform/scene/Engine.h"

namespace purr {
class AssetContainer_Play;
class UIinPlay;
}  // namespace purr

namespace purr::screens {

// Builds the screen into the scene being built. Call it after the cameras: it takes the pet
// camera and the effect player from `assets` (making the player when there is none yet) and
// files itself there as `uiInPlay`.
UIinPlay& BuildPlayScreen(platform::Engine& e, AssetContainer_Play& assets);

}  // namespace purr::screens
