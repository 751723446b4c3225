// content/scenes — the online room's screen and camera: the status line, chat, player list,
// motion and emoji lists, flight and door buttons, the plates over other pets, the heart toast,
// the camera rig with its zoom stick, and the room's music.
#pragma once

#include "platform/scene/Engine.h"

namespace purr {
class AssetContainer_Online;
class MainCamParent_Online;
class UIinOnline;
class SE_Online;
}  // namespace purr

namespace purr::scenes {

// The rig with the main camera under it; it places itself on the spawn circle when it starts.
MainCamParent_Online& BuildOnlineRig(platform::Engine& e, AssetContainer_Online& container);
// The plates' layer first (so every control draws over the plates), then the screen. Returns the
// screen controller, whose object is the canvas the scene hangs its other covers under.
UIinOnline& BuildOnlineScreen(platform::Engine& e, AssetContainer_Online& container, SE_Online& se);
// The room's music player (the scene's own "BGMManager").
void BuildOnlineMusic(platform::Engine& e);

}  // namespace purr::scenes
