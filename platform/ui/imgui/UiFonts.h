// platform/ui (inside) — the widgets' fonts: DejaVu Sans (regular and bold) with IPA Gothic merged
// in for Japanese. Found by path from a list of the places distributions put them; when DejaVu is
// missing the toolkit falls back to Dear ImGui's own font (Latin only) and says so once.
//
// Emoji and other characters neither font has are pictures from a packaged emoji font (EmojiFont),
// put into the atlas under private-use characters; text goes through ForAtlas on its way to the
// toolkit.
//
// Baking every kanji (or even all of Cyrillic and kana) at every size costs hundreds of megabytes
// of texture, so the atlas starts with ASCII and grows by the characters the widgets show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <imgui.h>

#include "platform/ui/imgui/EmojiFont.h"
#include "platform/ui/imgui/FontFile.h"
#include "platform/ui/imgui/SoftShadow.h"

namespace purr::platform::ui_impl {

// Where a character's glyph comes from.
enum class GlyphSource { Font, Emoji, Box, Hidden, Missing };

class UiFonts {
public:
    // Reads the font files and builds the first atlas. `pixelScale`: framebuffer pixels per point.
    void Load(float pixelScale);
    // Notes the characters of `utf8`; the next Refresh adds any the atlas lacks.
    void Want(std::string_view utf8);
    // Notes a text asked for at `points` display points: the baked sizes reach the one drawn for
    // it (a text only ever shrinks from there). The bigger sizes cost most of the atlas and are
    // baked only once a text needs them.
    void WantSize(float points);
    // Rebuilds the atlas when characters were added; true when the texture must be uploaded again.
    bool Refresh();
    // The baked font closest above `points` (display points), scaled down when drawn.
    ImFont* Nearest(float points, bool bold) const;
    bool HasLatin() const { return !latin_.Empty(); }
    bool HasJapanese() const { return !japanese_.Empty(); }
    bool HasEmoji() const { return emoji_.Loaded(); }

    // `utf8` as the atlas spells it: pictured characters turned into their private-use stand-ins,
    // joiners and presentation selectors (which only shape emoji together) left out.
    std::string ForAtlas(std::string_view utf8);
    // Where each character of `utf8` is drawn from, once the atlas has been refreshed for it.
    std::vector<std::pair<char32_t, GlyphSource>> Sources(std::string_view utf8, bool bold);
    // The atlas picture of a pictured character at its largest size: side in pixels, RGBA.
    // Nothing once the atlas pixels have been released.
    std::vector<std::uint8_t> PicturePixels(char32_t cp, int* side);
    // The baked atlas, RGBA, rows top down; null once taken.
    const std::uint8_t* AtlasPixels(int* width, int* height);
    // Hands the baked atlas over (to the texture that uploads it), leaving none here: the one
    // CPU copy of it. A rebuild bakes a new one.
    std::vector<std::uint8_t> TakeAtlasPixels(int* width, int* height);

    // Quarter discs baked into the atlas, smallest first, for the painter's rounded shapes: a few
    // textured quads instead of many fringed triangles. Texel (1 + i, 1 + j) of a disc holds how
    // much of it covers [i, i + 1] x [j, j + 1] with its centre at (0, 0), so its edge is smoothed
    // over one texel; the row and column before them mirror the first ones.
    struct Disc {
        int radius = 0;  // texels
        ImVec2 centre;   // uv of the centre
        ImVec2 texel;    // uv of one texel
    };
    const std::vector<Disc>& Discs() const { return discs_; }

    // Widgets' soft shadows baked into the atlas, each its three layers summed (SoftShadow.h).
    struct BakedShadow {
        ShadowKey key;
        ShadowTile tile;
        ImVec2 uv;     // of the picture's top-left corner
        ImVec2 texel;  // uv of one texel
        int rect = -1;
        bool baked = false;
        std::uint64_t lastUsed = 0;  // painted frame
    };
    // The baked shadow for `key`, if the atlas holds it (noted as used in `frame`).
    const BakedShadow* FindShadow(const ShadowKey& key, std::uint64_t frame);
    // A shadow drawn in layers this frame: one that stands still for two frames running is baked
    // at the next Refresh (one that keeps changing, as in a pop-in, never costs a rebuild).
    void SeenShadow(const ShadowKey& key, std::uint64_t frame);
    // Texels the baked shadows may take in all (4 bytes each on the GPU).
    static constexpr int kShadowBudget = 96 * 1024;

    // Where the fonts are looked for, first found wins (tests and the log name them).
    static const std::vector<std::string>& LatinPaths();
    static const std::vector<std::string>& BoldPaths();
    static const std::vector<std::string>& JapanesePaths();
    static const std::vector<std::string>& EmojiPaths();
    // Tests point the emoji font elsewhere (an empty list: none) before Load.
    static void SetEmojiPathsForTest(std::vector<std::string> paths);

private:
    void Build();
    // Whether the character is drawn as a picture (0 text, 1 picture, 2 left out).
    int Kind(char32_t cp);
    ImWchar SlotOf(char32_t cp);
    std::pair<char32_t, int> Next(std::string_view s, std::size_t& i);

    EmojiFont emoji_;
    std::vector<std::uint8_t> bmpKind_ = std::vector<std::uint8_t>(0x10000, 0xFF);  // Kind, cached
    std::vector<char32_t> pictured_;  // private-use slot i stands for pictured_[i]
    struct PictureRect {
        int rect;
        ImFont* font;
        ImWchar slot;
        char32_t cp;
        int side;
        int x = 0, y = 0;  // where the atlas packed it
    };
    std::vector<PictureRect> pictureRects_;
    void WantShadow(const ShadowKey& key, std::uint64_t frame);

    std::vector<Disc> discs_;
    std::vector<BakedShadow> shadows_;
    std::vector<std::pair<ShadowKey, std::uint64_t>> seenShadows_;  // drawn in layers, last frame
    std::vector<int> discRects_;
    // The atlas as RGBA; the toolkit's own alpha and RGBA copies are freed as soon as it is baked.
    std::vector<std::uint8_t> atlasPixels_;
    int atlasWidth_ = 0, atlasHeight_ = 0;

    float pixelScale_ = 1.0f;
    std::vector<bool> wanted_ = std::vector<bool>(0x10000, false);
    bool dirty_ = false;
    std::size_t sizesWanted_ = 1;  // how many of the baked sizes, smallest first
    std::vector<ImWchar> ranges_;  // the atlas keeps a pointer to it
    FontFile latin_, bold_, japanese_;
    std::vector<std::pair<float, ImFont*>> regular_, boldFonts_;  // display points, font
};

}  // namespace purr::platform::ui_impl
