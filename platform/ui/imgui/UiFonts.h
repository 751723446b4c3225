// platform/ui (inside) — the widgets' fonts: DejaVu Sans (regular and bold) with IPA Gothic merged
// in for Japanese. Found by path from a list of the places distributions put them; when DejaVu is
// missing the toolkit falls back to Dear ImGui's own font (Latin only) and says so once.
//
// Baking every kanji (or even all of Cyrillic and kana) at every size costs hundreds of megabytes
// of texture, so the atlas starts with Latin-1 and grows by the characters the widgets show.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <imgui.h>

namespace purr::platform::ui_impl {

class UiFonts {
public:
    // Reads the font files and builds the first atlas. `pixelScale`: framebuffer pixels per point.
    void Load(float pixelScale);
    // Notes the characters of `utf8`; the next Refresh adds any the atlas lacks.
    void Want(std::string_view utf8);
    // Rebuilds the atlas when characters were added; true when the texture must be uploaded again.
    bool Refresh();
    // The baked font closest above `points` (display points), scaled down when drawn.
    ImFont* Nearest(float points, bool bold) const;
    bool HasLatin() const { return !latin_.empty(); }
    bool HasJapanese() const { return !japanese_.empty(); }

    // Where the fonts are looked for, first found wins (tests and the log name them).
    static const std::vector<std::string>& LatinPaths();
    static const std::vector<std::string>& BoldPaths();
    static const std::vector<std::string>& JapanesePaths();

private:
    void Build();

    float pixelScale_ = 1.0f;
    std::vector<bool> wanted_ = std::vector<bool>(0x10000, false);
    bool dirty_ = false;
    std::vector<ImWchar> ranges_;  // the atlas keeps a pointer to it
    std::vector<char> latin_, bold_, japanese_;
    std::vector<std::pair<float, ImFont*>> regular_, boldFonts_;  // display points, font
};

}  // namespace purr::platform::ui_impl
