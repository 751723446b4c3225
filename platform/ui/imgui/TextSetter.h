// platform/ui (inside) — sets a widget's text into its box: lines, size and place, the same for the
// painter and for the headless check. A text that does not fit at its own size shrinks (down to
// kMinShrink of it); what still does not fit is cut with "…". So no label runs out of its widget
// in any language, whatever name a player gives.
#pragma once

#include <string>
#include <vector>

#include <imgui.h>

#include "platform/storage/Value.h"
#include "platform/ui/UiLayout.h"

namespace purr::platform {
class Widget;
}

namespace purr::platform::ui_impl {

class UiFonts;

inline constexpr float kMinShrink = 0.6f;

struct SetPiece {
    std::string text;  // in the atlas' spelling (UiFonts::ForAtlas)
    ImU32 color;
    float width;
};

struct SetLine {
    std::vector<SetPiece> pieces;
    float width = 0;
    float x = 0;  // where the line starts
};

struct TextJob {
    UiRect box;               // where the letters may go
    std::string text;
    Color color{0, 0, 0, 1};
    float points = 0;         // the size asked for, in screen points
    glm::vec2 align{0.5f, 0.5f};
    bool bold = false;
    bool wrap = true;
    bool richText = true;
    bool fit = true;          // false: one line at its size, clipped by the box, its end in view
                              // (a field being typed in)
};

struct SetText {
    ImFont* font = nullptr;
    float points = 0;        // the size it is drawn at
    float lineHeight = 0;
    float top = 0;           // of the first line
    std::vector<SetLine> lines;
    UiRect ink;              // what the letters cover
    bool shrunk = false, elided = false;
    bool fits = true;        // the letters stay inside the box
};

// Lays the text out in its box at the largest size that fits, cutting it when even the smallest
// does not. `alpha` fades the colours.
SetText Set(UiFonts& fonts, const TextJob& job, float alpha = 1.0f);

// The text a widget shows and where, as the painter draws it (a button unpressed, a toast
// risen); false for widgets without text.
bool TextJobOf(const Widget& widget, const UiRect& rect, float scale, TextJob& job);

}  // namespace purr::platform::ui_impl
