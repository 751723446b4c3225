// purrloft window — the fonts of the widgets: DejaVu Sans with IPA Gothic merged in for Japanese.
//
// Baking every kanji (or even all of Cyrillic and kana) at every size costs hundreds of megabytes of
// texture, so the atlas starts with Latin-1 and grows by the characters the widgets actually show.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include <imgui.h>

namespace purr::window {

class GameFonts {
  public:
    // Builds the atlas. `pixelScale` is framebuffer pixels per window point, so that text stays sharp on
    // high-DPI screens. Missing font files fall back to ImGui's own font, with one log line.
    void Load(float pixelScale);
    // Notes the characters of `utf8`; the next Refresh adds any the atlas lacks.
    void Want(std::string_view utf8);
    // Rebuilds the atlas and its texture when characters were added. Call outside NewFrame/Render.
    void Refresh();
    // The baked font closest to `points` (window points), preferring a larger one to scale down.
    ImFont* Nearest(float points) const;

  private:
    void Build();

    float pixelScale_ = 1.0f;
    std::vector<bool> wanted_ = std::vector<bool>(0x10000, false);
    bool dirty_ = false;
    std::vector<ImWchar> ranges_;  // the atlas keeps a pointer to it
    std::vector<char> latinData_, japaneseData_;
    std::vector<std::pair<float, ImFont*>> fonts_;  // window points, font
};

}  // namespace purr::window
