// purrloft window — draws the shown widgets with ImGui's draw list and turns mouse clicks into
// button presses. Stand-in until the real UI toolkit: flat shapes, no textures.
#pragma once

#include <vector>

#include <imgui.h>

#include "GameFonts.h"
#include "platform/ui/Widget.h"

namespace purr::window {

class WidgetPainter {
  public:
    explicit WidgetPainter(GameFonts& fonts) : fonts_(fonts) {}

    // Notes every character the widgets will show, so the fonts can grow before the frame starts.
    void PrepareText(const std::vector<platform::Widget*>& widgets);
    // Draws `widgets` in order into one full-screen window, the 1280 × 720 canvas letterboxed and
    // centred. Call between ImGui::NewFrame and ImGui::Render. Returns the button released under the
    // mouse this frame, if any; the caller presses it once drawing is done.
    platform::Button* Paint(const std::vector<platform::Widget*>& widgets);

  private:
    struct Box {
        ImVec2 min, max;
    };
    Box Place(const platform::RectLayout& rect) const;
    void DrawText(ImDrawList& dl, const Box& box, float points, ImU32 colour, const std::string& text) const;

    GameFonts& fonts_;
    ImVec2 origin_{0, 0};  // top left of the canvas on the screen
    float scale_ = 1.0f;   // screen points per canvas pixel
};

}  // namespace purr::window
