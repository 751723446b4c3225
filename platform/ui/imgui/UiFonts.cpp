#include "platform/ui/imgui/UiFonts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/diag/Log.h"
#include "platform/ui/imgui/SoftShadow.h"

namespace purr::platform::ui_impl {

namespace {

// The sizes the scenes use most; others scale the nearest larger one down.
constexpr std::array<float, 5> kSizes{24, 32, 48, 72, 96};

// The first private-use character handed to a pictured one; the block holds 6400.
constexpr char32_t kFirstSlot = 0xE000, kLastSlot = 0xF8FF;

std::vector<std::string>& EmojiPathList() {
    static std::vector<std::string> paths{
        "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",  // Debian, Ubuntu (fonts-noto-color-emoji)
        "/usr/share/fonts/noto/NotoColorEmoji.ttf",           // Arch
        "/usr/share/fonts/google-noto-emoji/NotoColorEmoji.ttf",  // Fedora
        "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",  // fonts-symbola: outlines only
        "/usr/share/fonts/TTF/Symbola.ttf",
    };
    return paths;
}

// One character of UTF-8 at `i` (advanced past it); a broken byte reads as U+FFFD.
char32_t Decode(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1Fu) : n == 3 ? (b & 0x0Fu) : (b & 0x07u);
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    i += n;
    return cp;
}

void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Characters that only join or dress emoji (zero-width joiner, presentation selectors, skin tones,
// tag characters): without shaping they would show as boxes of their own.
bool Hidden(char32_t cp) {
    return cp == 0x200D || cp == 0xFE0E || cp == 0xFE0F || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
           (cp >= 0xE0020 && cp <= 0xE007F) || cp == 0x20E3;
}

}  // namespace

const std::vector<std::string>& UiFonts::LatinPaths() {
    static const std::vector<std::string> paths{
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",  // Debian, Ubuntu
        "/usr/share/fonts/TTF/DejaVuSans.ttf",              // Arch
        "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",  // Fedora
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
        "/usr/local/share/fonts/DejaVuSans.ttf",
    };
    return paths;
}

const std::vector<std::string>& UiFonts::BoldPaths() {
    static const std::vector<std::string> paths{
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
        "/usr/local/share/fonts/DejaVuSans-Bold.ttf",
    };
    return paths;
}

const std::vector<std::string>& UiFonts::JapanesePaths() {
    static const std::vector<std::string> paths{
        "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",  // Debian, Ubuntu
        "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
        "/usr/share/fonts/ipa-gothic/ipag.ttf",  // Fedora
        "/usr/share/fonts/OTF/ipag.ttf",
        "/usr/share/fonts/TTF/ipag.ttf",
        "/usr/local/share/fonts/ipag.ttf",
    };
    return paths;
}

const std::vector<std::string>& UiFonts::EmojiPaths() { return EmojiPathList(); }
void UiFonts::SetEmojiPathsForTest(std::vector<std::string> paths) { EmojiPathList() = std::move(paths); }

void UiFonts::Load(float pixelScale) {
    pixelScale_ = pixelScale > 0 ? pixelScale : 1.0f;
    latin_ = FontFile::OpenFirst(LatinPaths());
    bold_ = FontFile::OpenFirst(BoldPaths());
    japanese_ = FontFile::OpenFirst(JapanesePaths());
    if (latin_.Empty()) {
        japanese_.Clear();  // without DejaVu the fallback font carries no merged glyphs either
        bold_.Clear();
        LogLine("ui", "DejaVu Sans not found (install fonts-dejavu-core); text shows in Latin only");
    } else if (japanese_.Empty()) {
        LogLine("ui", "IPA Gothic not found (install fonts-ipafont-gothic); Japanese text shows as boxes");
    }
    emoji_.AddTextFont(latin_);
    emoji_.AddTextFont(bold_);
    emoji_.AddTextFont(japanese_);
    if (!emoji_.Load(EmojiPaths()))
        LogLine("ui", "no emoji font found (install fonts-noto-color-emoji); emoji in names show as boxes");
    // ASCII up front; every other character (accents too) joins as the scenes show it, so the
    // atlas holds only what is on screen.
    // "�" too joins only when a broken text shows it: baked, it stretched every size's glyph index
    // to U+FFFD (6 bytes a character, ten fonts).
    for (unsigned c = 0x20; c <= 0x7E; ++c) wanted_[c] = true;
    wanted_[0x2026] = true;  // "…" ends a text cut to fit
    Build();
}

int UiFonts::Kind(char32_t cp) {
    if (Hidden(cp)) return 2;
    if (cp >= kFirstSlot && cp <= kLastSlot) return 1;  // typed private-use characters get a box of their own
    if (cp >= 0x10000) return 1;
    if (cp < 0x100 || latin_.Empty()) return 0;  // Latin-1 is always there
    // What the text fonts lack is a picture: the emoji font's, else a box (never "�").
    std::uint8_t& k = bmpKind_[cp];
    if (k == 0xFF) k = emoji_.TextFontsHave(cp) ? 0 : 1;
    return k;
}

// The character at `i` (advanced past it) and how it is drawn: a text character asked for as an
// emoji (followed by U+FE0F) is pictured when the emoji font has it.
std::pair<char32_t, int> UiFonts::Next(std::string_view s, std::size_t& i) {
    const char32_t cp = Decode(s, i);
    int kind = Kind(cp);
    if (kind == 0 && cp >= 0x2000 && i + 3 <= s.size() && s.substr(i, 3) == "\xEF\xB8\x8F" && emoji_.Has(cp)) kind = 1;
    return {cp, kind};
}

ImWchar UiFonts::SlotOf(char32_t cp) {
    const auto it = std::find(pictured_.begin(), pictured_.end(), cp);
    if (it != pictured_.end()) return static_cast<ImWchar>(kFirstSlot + (it - pictured_.begin()));
    if (kFirstSlot + pictured_.size() > kLastSlot) return 0xFFFD;
    pictured_.push_back(cp);
    dirty_ = true;
    return static_cast<ImWchar>(kFirstSlot + pictured_.size() - 1);
}

void UiFonts::WantSize(float points) {
    std::size_t need = kSizes.size();  // the largest, for anything bigger
    for (std::size_t i = 0; i < kSizes.size(); ++i)
        if (kSizes[i] >= points) {
            need = i + 1;
            break;
        }
    if (need > sizesWanted_) sizesWanted_ = need, dirty_ = true;
}

void UiFonts::Want(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto [cp, kind] = Next(s, i);
        if (cp < 0x20) continue;
        switch (kind) {
            case 0:
                if (cp < wanted_.size() && !wanted_[cp]) wanted_[cp] = true, dirty_ = true;
                break;
            case 1:
                SlotOf(cp);
                break;
            default:
                break;
        }
    }
}

std::string UiFonts::ForAtlas(std::string_view s) {
    bool plain = true;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0xC4) plain = false;  // nothing in Latin-1 is pictured
    if (plain) return std::string(s);
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto [cp, kind] = Next(s, i);
        switch (kind) {
            case 0:
                Encode(cp, out);
                break;
            case 1:
                Encode(SlotOf(cp), out);
                break;
            default:
                break;
        }
    }
    return out;
}

std::vector<std::pair<char32_t, GlyphSource>> UiFonts::Sources(std::string_view s, bool bold) {
    std::vector<std::pair<char32_t, GlyphSource>> out;
    const ImFont* font = Nearest(24, bold);
    for (std::size_t i = 0; i < s.size();) {
        const auto [cp, kind] = Next(s, i);
        GlyphSource source = GlyphSource::Missing;
        switch (kind) {
            case 2:
                source = GlyphSource::Hidden;
                break;
            case 1: {
                const auto it = std::find(pictured_.begin(), pictured_.end(), cp);
                const bool baked = it != pictured_.end() &&
                                   font->FindGlyphNoFallback(static_cast<ImWchar>(kFirstSlot + (it - pictured_.begin())));
                if (baked) source = emoji_.Has(cp) ? GlyphSource::Emoji : GlyphSource::Box;
                break;
            }
            default:
                if (cp < 0x10000 && font->FindGlyphNoFallback(static_cast<ImWchar>(cp))) source = GlyphSource::Font;
                break;
        }
        out.emplace_back(cp, source);
    }
    return out;
}

std::vector<std::uint8_t> UiFonts::PicturePixels(char32_t cp, int* side) {
    *side = 0;
    const PictureRect* best = nullptr;
    for (const PictureRect& r : pictureRects_)
        if (r.cp == cp && (!best || r.side > best->side)) best = &r;
    if (!best) return {};
    int w = 0, h = 0;
    const std::uint8_t* pixels = AtlasPixels(&w, &h);
    if (!pixels) return {};
    std::vector<std::uint8_t> out;
    for (int y = 0; y < best->side; ++y)
        out.insert(out.end(), pixels + (static_cast<std::size_t>(best->y + y) * w + best->x) * 4,
                   pixels + (static_cast<std::size_t>(best->y + y) * w + best->x + best->side) * 4);
    *side = best->side;
    return out;
}

const std::uint8_t* UiFonts::AtlasPixels(int* width, int* height) {
    *width = atlasPixels_.empty() ? 0 : atlasWidth_;
    *height = atlasPixels_.empty() ? 0 : atlasHeight_;
    return atlasPixels_.empty() ? nullptr : atlasPixels_.data();
}

std::vector<std::uint8_t> UiFonts::TakeAtlasPixels(int* width, int* height) {
    *width = atlasPixels_.empty() ? 0 : atlasWidth_;
    *height = atlasPixels_.empty() ? 0 : atlasHeight_;
    return std::move(atlasPixels_);
}

const UiFonts::BakedShadow* UiFonts::FindShadow(const ShadowKey& key, std::uint64_t frame) {
    for (BakedShadow& s : shadows_)
        if (s.key == key) {
            s.lastUsed = frame;
            return s.baked ? &s : nullptr;
        }
    return nullptr;
}

void UiFonts::SeenShadow(const ShadowKey& key, std::uint64_t frame) {
    for (auto& [k, last] : seenShadows_) {
        if (!(k == key)) continue;
        if (last + 1 == frame) WantShadow(key, frame);
        last = frame;
        return;
    }
    if (seenShadows_.size() >= 64)
        std::erase_if(seenShadows_, [frame](const auto& s) { return s.second + 1 < frame; });
    if (seenShadows_.size() < 64) seenShadows_.emplace_back(key, frame);
}

void UiFonts::WantShadow(const ShadowKey& key, std::uint64_t frame) {
    for (const BakedShadow& s : shadows_)
        if (s.key == key) return;
    BakedShadow add;
    add.key = key;
    add.tile = TileOf(key);
    if (!add.tile.ok) return;
    const auto size = [](const BakedShadow& s) { return s.tile.cols * s.tile.rows; };
    int used = size(add);
    for (const BakedShadow& s : shadows_) used += size(s);
    // Over budget, the ones longest unseen go (never one drawn this frame); else it stays in layers.
    while (used > kShadowBudget) {
        auto oldest = shadows_.end();
        for (auto it = shadows_.begin(); it != shadows_.end(); ++it)
            if (it->lastUsed < frame && (oldest == shadows_.end() || it->lastUsed < oldest->lastUsed)) oldest = it;
        if (oldest == shadows_.end()) return;
        used -= size(*oldest);
        shadows_.erase(oldest);
    }
    add.lastUsed = frame;
    shadows_.push_back(add);
    dirty_ = true;
}

bool UiFonts::Refresh() {
    if (!dirty_) return false;
    if (latin_.Empty()) {
        dirty_ = false;  // ImGui's own font has nothing more to give
        return false;
    }
    Build();
    return true;
}

ImFont* UiFonts::Nearest(float points, bool bold) const {
    const auto& fonts = bold && !boldFonts_.empty() ? boldFonts_ : regular_;
    const std::pair<float, ImFont*>* best = nullptr;
    for (const auto& f : fonts)
        if (f.first >= points && (!best || f.first < best->first)) best = &f;
    return best ? best->second : fonts.back().second;
}

void UiFonts::Build() {
    dirty_ = false;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    // As tall as the glyphs need: rounded up to a power of two it was often near half empty.
    io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    regular_.clear();
    boldFonts_.clear();

    ranges_.clear();
    for (unsigned c = 1; c < wanted_.size(); ++c) {
        if (!wanted_[c]) continue;
        const unsigned first = c;
        while (c + 1 < wanted_.size() && wanted_[c + 1]) ++c;
        ranges_.push_back(static_cast<ImWchar>(first));
        ranges_.push_back(static_cast<ImWchar>(c));
    }
    ranges_.push_back(0);

    if (latin_.Empty()) {
        ImFontConfig config;
        config.SizePixels = 13.0f * pixelScale_;
        regular_.emplace_back(13.0f, io.Fonts->AddFontDefault(&config));
    } else {
        for (bool bold : {false, true}) {
            const FontFile* primary = bold ? &bold_ : &latin_;
            if (primary->Empty()) continue;
            for (std::size_t size = 0; size < sizesWanted_; ++size) {
                const float points = kSizes[size];
                ImFontConfig config;
                // Handed over as if owned, because the toolkit copies whatever it does not own (ten
                // sizes of a 6 MB file); the flags are taken back below before it could free them.
                config.FontDataOwnedByAtlas = true;
                config.OversampleH = points < 40 ? 2 : 1;  // big glyphs gain nothing from subpixel copies
                config.OversampleV = 1;
                ImFont* font = nullptr;
                for (const FontFile* data : {primary, static_cast<const FontFile*>(&japanese_)}) {
                    if (data->Empty()) continue;
                    config.MergeMode = font != nullptr;  // glyphs the first file has are kept
                    font = io.Fonts->AddFontFromMemoryTTF(const_cast<char*>(data->Data()), static_cast<int>(data->Size()),
                                                          points * pixelScale_, &config, ranges_.data());
                }
                (bold ? boldFonts_ : regular_).emplace_back(points, font);
            }
        }
    }
    // Pictured characters: a square cell per character and size, filled once the atlas is packed.
    pictureRects_.clear();
    for (auto* fonts : {&regular_, &boldFonts_})
        for (const auto& [points, font] : *fonts) {
            const float px = points * pixelScale_;  // the font's own size is only known once it is built
            const int side = std::max(1, static_cast<int>(std::lround(px * 0.9f)));
            for (std::size_t i = 0; i < pictured_.size(); ++i) {
                const auto slot = static_cast<ImWchar>(kFirstSlot + i);
                const int rect = io.Fonts->AddCustomRectFontGlyph(
                    font, slot, side, side, static_cast<float>(side) + px * 0.08f,
                    ImVec2(px * 0.04f, (px - static_cast<float>(side)) * 0.5f + px * 0.06f));
                pictureRects_.push_back({rect, font, slot, pictured_[i], side});
            }
        }
    discRects_.clear();
    // One empty row and column after each disc: the toolkit packs custom rectangles edge to edge,
    // and a shape's outer edge filters in the texel past the disc.
    for (int r : kDiscRadii) discRects_.push_back(io.Fonts->AddCustomRectRegular(r + 2, r + 2));
    for (BakedShadow& s : shadows_) {
        s.baked = false;
        s.rect = io.Fonts->AddCustomRectRegular(s.tile.cols, s.tile.rows);
    }
    io.Fonts->Build();
    // Our own RGBA copy straight from the toolkit's alpha picture (white letters, as its RGBA one
    // would be), which then goes: the build never holds more than the two.
    {
        unsigned char* alpha = nullptr;
        io.Fonts->GetTexDataAsAlpha8(&alpha, &atlasWidth_, &atlasHeight_);
        const std::size_t count = static_cast<std::size_t>(atlasWidth_) * static_cast<std::size_t>(atlasHeight_);
        atlasPixels_.clear();
        atlasPixels_.shrink_to_fit();
        atlasPixels_.assign(count * 4, 255);
        for (std::size_t i = 0; i < count && alpha; ++i) atlasPixels_[i * 4 + 3] = alpha[i];
        io.Fonts->ClearTexData();
    }
    if (!pictureRects_.empty()) {
        std::uint8_t* pixels = atlasPixels_.data();
        const int w = atlasWidth_;
        for (PictureRect& p : pictureRects_) {
            const ImFontAtlasCustomRect* r = io.Fonts->GetCustomRectByIndex(p.rect);
            if (!r || !r->IsPacked()) continue;
            p.x = r->X, p.y = r->Y;
            bool colored = false;
            const std::vector<std::uint8_t> picture = emoji_.Render(p.cp, p.side, &colored);
            for (int y = 0; y < p.side && !picture.empty(); ++y)
                std::copy_n(&picture[static_cast<std::size_t>(y) * p.side * 4], static_cast<std::size_t>(p.side) * 4,
                            pixels + (static_cast<std::size_t>(r->Y + y) * w + r->X) * 4);
            // Colour pictures keep their own colours; outlines and boxes take the letters' colour.
            if (colored)
                if (auto* g = const_cast<ImFontGlyph*>(p.font->FindGlyphNoFallback(p.slot))) g->Colored = 1;
        }
    }
    discs_.clear();
    for (std::size_t k = 0; k < discRects_.size(); ++k) {
        const ImFontAtlasCustomRect* r = io.Fonts->GetCustomRectByIndex(discRects_[k]);
        if (!r || !r->IsPacked() || atlasPixels_.empty()) continue;
        const int radius = kDiscRadii[k];
        for (int ty = 0; ty <= radius + 1; ++ty)
            for (int tx = 0; tx <= radius + 1; ++tx)
                atlasPixels_[(static_cast<std::size_t>(r->Y + ty) * atlasWidth_ + r->X + tx) * 4 + 3] = DiscTexel(radius, tx, ty);
        const ImVec2 texel = io.Fonts->TexUvScale;
        discs_.push_back({radius, ImVec2((static_cast<float>(r->X) + 1.0f) * texel.x, (static_cast<float>(r->Y) + 1.0f) * texel.y),
                          texel});
    }
    for (BakedShadow& s : shadows_) {
        const ImFontAtlasCustomRect* r = io.Fonts->GetCustomRectByIndex(s.rect);
        if (!r || !r->IsPacked() || atlasPixels_.empty()) continue;
        const std::vector<std::uint8_t> alpha = BakeShadow(s.key, s.tile);
        for (int ty = 0; ty < s.tile.rows; ++ty)
            for (int tx = 0; tx < s.tile.cols; ++tx)
                atlasPixels_[(static_cast<std::size_t>(r->Y + ty) * atlasWidth_ + r->X + tx) * 4 + 3] =
                    alpha[static_cast<std::size_t>(ty) * s.tile.cols + tx];
        s.texel = io.Fonts->TexUvScale;
        s.uv = ImVec2(static_cast<float>(r->X) * s.texel.x, static_cast<float>(r->Y) * s.texel.y);
        s.baked = true;
    }
    // The baked glyphs are all drawing needs; a rebuild adds the files again from our own mapping,
    // which stays ours: the toolkit must not free it.
    for (ImFontConfig& config : io.Fonts->ConfigData)
        for (const FontFile* file : {&latin_, &bold_, &japanese_})
            if (!file->Empty() && config.FontData == file->Data()) config.FontDataOwnedByAtlas = false;
    io.Fonts->ClearInputData();
}

}  // namespace purr::platform::ui_impl
