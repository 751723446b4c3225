// platform/ui (inside) — pictures for the characters the text fonts lack: emoji in pet names and
// chat. Read with FreeType from a packaged emoji font (Noto Color Emoji's colour bitmaps first,
// Symbola's outlines else); a character no font has becomes a plain box, never "�".
//
// The toolkit's atlas keys glyphs by 16-bit characters, so emoji beyond U+FFFF cannot go through
// it as they are: UiFonts gives each one a private-use character and puts this picture there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/imgui/FontFile.h"

namespace purr::platform::ui_impl {

class EmojiFont {
public:
    EmojiFont();
    ~EmojiFont();
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;

    // Opens the first of `paths` that FreeType reads; false when none does.
    bool Load(const std::vector<std::string>& paths);
    bool Loaded() const { return face_ != nullptr; }
    const std::string& Path() const { return path_; }
    bool Has(char32_t cp) const;

    // A `side` × `side` RGBA picture (straight alpha) of the character, centred. `colored` tells
    // whether it carries its own colours (else it is white, to be tinted like the letters).
    // A character without a glyph gets a box outline.
    std::vector<std::uint8_t> Render(char32_t cp, int side, bool* colored) const;
    static std::vector<std::uint8_t> Box(int side);

    // The text fonts (files the caller keeps open), to tell which characters they lack.
    void AddTextFont(const FontFile& file);
    bool TextFontsHave(char32_t cp) const;

private:
    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    std::vector<void*> textFaces_;
    std::string path_;
    FontFile data_;
};

}  // namespace purr::platform::ui_impl
