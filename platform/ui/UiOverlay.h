// platform/ui — a widget tree that stays over the game's own screens (adverts, the share sheet):
// roots carrying a UiOverlay draw and take the pointer after every other root, lowest order first.
#pragma once

#include "platform/scene/Component.h"

namespace purr::platform {

class UiOverlay : public Component {
public:
    int order = 0;
};

}  // namespace purr::platform
