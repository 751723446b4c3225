// platform/ui — a full-screen cover while a scene loads: the colour, a turning ring of dots, a
// message and, when progress is 0..1, a bar. It stops every press beneath it.
#pragma once

#include <string>

#include "platform/ui/Widget.h"

namespace purr::platform {

class LoadingCover : public Widget {
public:
    LoadingCover() {
        rect = RectLayout::Fill();
        interactable = false;
    }
    std::string message;
    Color color = ui_colors::kCream;
    Color accent = ui_colors::kTeal;
    float progress = -1.0f;  // below 0: no bar
    std::string Text() const override { return message; }
};

}  // namespace purr::platform
