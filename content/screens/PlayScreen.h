// content/screens — the play screen over the play stage: coins, messages, toasts, the buttons to
// the other scenes, the menu, help, controls, move, region, rating and mission dialogs, and the
// care panel of the locked pet with the two sticks.
#pragma once

#include "platform/scene/Engine.h"

namespace purr {
class AssetContainer_Play;
class LockOnManager;
class PlayerTouch;
class PlayerTouchItem;
class SwitchCam;
class UIinPlay;
}  // namespace purr

namespace purr::screens {

// The scene's components the care panel drives and feeds; without a LockOnManager there is no
// care panel (and no sticks).
struct PlayScreenParts {
    LockOnManager* lockOn = nullptr;
    PlayerTouch* playerTouch = nullptr;
    PlayerTouchItem* playerTouchItem = nullptr;
    SwitchCam* switchCam = nullptr;
};

// Builds the screen into the scene being built. Call it after the cameras: it takes the pet
// camera and the effect player from `assets` (making the player when there is none yet) and
// files itself there as `uiInPlay`. The care panel's widgets go into `parts`' components.
UIinPlay& BuildPlayScreen(platform::Engine& e, AssetContainer_Play& assets,
                          const PlayScreenParts& parts = {});

}  // namespace purr::screens
