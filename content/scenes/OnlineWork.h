// content/scenes — the online room's work: the work points with the posts, beds and visitors they
// are done on, and the work button, bar and coin text of the screen.
#pragma once

#include "platform/scene/Engine.h"

namespace purr {
class AssetContainer_Online;
class OnlineGenerator;
class UIinOnline;
}  // namespace purr

namespace purr::scenes {

// Made before the screen's canvas, so the spots' names and the visitors' bubbles draw under it.
void BuildWorkRoom(platform::Engine& e);
// The screen's part and the work system, wired to the room's registry and start-up.
void BuildWorkScreen(platform::Engine& e, platform::GameObject& canvas, AssetContainer_Online& container,
                     OnlineGenerator& generator, UIinOnline& ui);

}  // namespace purr::scenes
