// content/screens — the play scene's side of the outside services: the daily present's box and
// dialog, the interstitial on entering (ahead of the rating request), the screenshot button, and
// the top-right buttons kept clear of a banner.
#pragma once

namespace purr::platform {
class Engine;
}

namespace purr {
class AssetContainer_Play;
class PresentManager;
class UIinPlay;
}  // namespace purr

namespace purr::screens {

// Call after BuildPlayScreen.
void BuildPlayServices(platform::Engine& e, UIinPlay& ui, AssetContainer_Play& assets, PresentManager& present);

}  // namespace purr::screens
