// platform/ui — where every shown text lands and at what size, measured with the fonts the window
// draws with but without any GL: for tests and checks that no label runs out of its widget or
// over another in any language, and that every character has a real glyph.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/UiLayout.h"

namespace purr::platform {

class Engine;
class Widget;

struct TextPlacement {
    const Widget* widget = nullptr;
    std::string text;       // as the widget holds it
    UiRect box;             // where its letters may go
    UiRect ink;             // what they cover
    UiRect clip;            // the part of the screen that may show it
    float points = 0;       // drawn at, screen points
    float askedPoints = 0;  // the widget's own size
    bool shrunk = false, elided = false;
    bool fits = true;       // ink inside box
    bool overlay = false;   // a toast's
};

// Where a character is drawn from.
enum class GlyphKind { Font, Emoji, Box, Hidden, Missing };

class TextFit {
public:
    // Loads the fonts (as the painter does, at `pixelScale` pixels per point).
    static std::unique_ptr<TextFit> Create(float pixelScale = 1.0f);
    ~TextFit();
    TextFit(const TextFit&) = delete;
    TextFit& operator=(const TextFit&) = delete;

    // Every shown widget's text on a screen of `screen` points, in drawing order.
    std::vector<TextPlacement> Measure(Engine& engine, glm::vec2 screen);
    // Where each character of `utf8` is drawn from.
    std::vector<std::pair<char32_t, GlyphKind>> Glyphs(std::string_view utf8, bool bold = false);
    // The picture baked for a character drawn from the emoji font or as a box (side × side RGBA).
    std::vector<std::uint8_t> Picture(char32_t cp, int* side);
    bool HasEmojiFont() const;
    bool HasJapaneseFont() const;
    // The atlas as the window would upload it: width × height × 4 bytes.
    std::size_t AtlasBytes();

private:
    TextFit();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace purr::platform
