// platform/ui — a widget that covers the part of the screen clear of notches and rounded corners;
// the play screen hangs its controls and toasts from it. It draws nothing and stops no pointer.
// The insets come from UiSystem::SetSafeAreaInsets (none on the desktop).
#pragma once

#include "platform/ui/Widget.h"

namespace purr::platform {

class SafeArea : public Widget {
public:
    SafeArea() {
        rect = RectLayout::Fill();
        blocksPointer = false;
        interactable = false;
    }
};

}  // namespace purr::platform
