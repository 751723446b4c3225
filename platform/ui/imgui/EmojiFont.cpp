/*
 * Turns one character into a square RGBA picture with FreeType. Load picks the emoji face; Render
 * sizes it, loads the glyph, unpacks its bitmap to straight-alpha floats and has Place scale that
 * into the cell, with Box standing in wherever a glyph cannot be had. The text faces are kept
 * apart and are only asked whether they have a character. Render is const but changes the size and
 * glyph slot of the one shared face, so calls must not overlap.
 */
#include "platform/ui/imgui/EmojiFont.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace purr::platform::ui_impl {

namespace {

FT_Library Lib(void* p) { return static_cast<FT_Library>(p); }
FT_Face Face(void* p) { return static_cast<FT_Face>(p); }

// Area-averaged resample of a straight-alpha RGBA picture into the middle of a side × side cell.
void Place(const std::vector<float>& src, int w, int h, int side, std::vector<std::uint8_t>& out) {
    // The longer side fills the cell, small pictures being enlarged too. A 136 × 128 bitmap in a
    // cell of 32 gets fit 0.235, becomes 32 × 30 and starts one row down.
    const float fit = static_cast<float>(side) / static_cast<float>(std::max(w, h));
    const int dw = std::max(1, static_cast<int>(std::lround(w * fit))), dh = std::max(1, static_cast<int>(std::lround(h * fit)));
    const int ox = (side - dw) / 2, oy = (side - dh) / 2;
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            // The patch of the source that this target pixel covers: at fit 0.5, x = 3 spans
            // source columns 6 to 8.
            const float sx0 = x / fit, sx1 = (x + 1) / fit, sy0 = y / fit, sy1 = (y + 1) / fit;
            float acc[4] = {0, 0, 0, 0}, area = 0;
            // The upper bounds are cut to the picture because the rounded target size can push the
            // last patch slightly past its edge.
            for (int sy = static_cast<int>(sy0); sy < std::min(h, static_cast<int>(std::ceil(sy1))); ++sy)
                for (int sx = static_cast<int>(sx0); sx < std::min(w, static_cast<int>(std::ceil(sx1))); ++sx) {
                    // The overlap of this source pixel with the patch, as an area, so pixels cut
                    // by the patch border count in part.
                    const float cover = (std::min(sx1, sx + 1.0f) - std::max(sx0, static_cast<float>(sx))) *
                                        (std::min(sy1, sy + 1.0f) - std::max(sy0, static_cast<float>(sy)));
                    const float* p = &src[(static_cast<std::size_t>(sy) * w + sx) * 4];
                    // Colours weighed by their alpha, so transparent edges do not darken the picture.
                    for (int k = 0; k < 3; ++k) acc[k] += p[k] * p[3] * cover;
                    acc[3] += p[3] * cover;
                    area += cover;
                }
            if (area <= 0 || acc[3] <= 0) continue;
            std::uint8_t* d = &out[(static_cast<std::size_t>(oy + y) * side + ox + x) * 4];
            // Dividing by the summed alpha undoes the weighing. An opaque red pixel and a clear
            // one in equal parts give red 255 with alpha 127, not a half-dark red.
            for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>(std::clamp(acc[k] / acc[3], 0.0f, 255.0f));
            d[3] = static_cast<std::uint8_t>(std::clamp(acc[3] / area, 0.0f, 255.0f));
        }
}

}  // namespace

EmojiFont::EmojiFont() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) == 0) library_ = lib;
}

EmojiFont::~EmojiFont() {
    // Faces go before the library, since FT_Done_FreeType frees the faces it still owns and
    // closing them afterwards would touch freed memory.
    for (void* f : textFaces_) FT_Done_Face(Face(f));
    if (face_) FT_Done_Face(Face(face_));
    if (library_) FT_Done_FreeType(Lib(library_));
}

bool EmojiFont::Load(const std::vector<std::string>& paths) {
    if (!library_) return false;
    for (const std::string& path : paths) {
        FontFile data = FontFile::Open(path);
        if (data.Empty()) continue;
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(Lib(library_), reinterpret_cast<const FT_Byte*>(data.Data()),
                               static_cast<FT_Long>(data.Size()), 0, &face) != 0)
            continue;
        // The old face reads from the bytes in data_, so it is closed before they are replaced.
        // When no path loads, an earlier face stays in use.
        if (face_) FT_Done_Face(Face(face_));
        data_ = std::move(data);  // the face reads from these bytes; moving keeps their address
        face_ = face;
        path_ = path;
        return true;
    }
    return false;
}

// FreeType returns glyph index 0 for a character the font does not map.
bool EmojiFont::Has(char32_t cp) const { return face_ && FT_Get_Char_Index(Face(face_), cp) != 0; }

void EmojiFont::AddTextFont(const FontFile& file) {
    if (!library_ || file.Empty()) return;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(Lib(library_), reinterpret_cast<const FT_Byte*>(file.Data()), static_cast<FT_Long>(file.Size()), 0,
                           &face) == 0)
        textFaces_.push_back(face);
}

bool EmojiFont::TextFontsHave(char32_t cp) const {
    for (void* f : textFaces_)
        if (FT_Get_Char_Index(Face(f), cp) != 0) return true;
    return false;
}

std::vector<std::uint8_t> EmojiFont::Box(int side) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(side) * side * 4, 0);
    // For side 28 the inset is 3 and the stroke 2, with 2 more columns off each side: a frame 18
    // wide and 22 tall. The lower limit of 1 keeps a stroke in small cells.
    const int inset = std::max(1, side / 8), stroke = std::max(1, side / 14);
    for (int y = inset; y < side - inset; ++y)
        for (int x = inset + side / 12; x < side - inset - side / 12; ++x) {
            const bool edge = y < inset + stroke || y >= side - inset - stroke || x < inset + side / 12 + stroke ||
                              x >= side - inset - side / 12 - stroke;
            if (!edge) continue;
            std::uint8_t* d = &out[(static_cast<std::size_t>(y) * side + x) * 4];
            d[0] = d[1] = d[2] = d[3] = 255;
        }
    return out;
}

std::vector<std::uint8_t> EmojiFont::Render(char32_t cp, int side, bool* colored) const {
    *colored = false;
    if (side <= 0) return {};
    if (!Has(cp)) return Box(side);
    FT_Face face = Face(face_);
    FT_Int32 flags = FT_LOAD_RENDER;
    if (FT_HAS_COLOR(face)) flags |= FT_LOAD_COLOR;
    if (FT_IS_SCALABLE(face)) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(side));
    } else if (face->num_fixed_sizes > 0) {
        // Bitmap emoji come in fixed strikes: take the smallest one at least as big, scale it down.
        int best = 0;
        for (int i = 0; i < face->num_fixed_sizes; ++i) {
            const int h = face->available_sizes[i].height, bh = face->available_sizes[best].height;
            // A strike that is big enough beats one that is not; among big ones the smaller wins,
            // among small ones the larger. For side 40 and strikes 20, 64, 48 the choice moves
            // from 20 to 64 to 48.
            if ((h >= side && (bh < side || h < bh)) || (bh < side && h > bh)) best = i;
        }
        FT_Select_Size(face, best);
    }
    if (FT_Load_Char(face, cp, flags) != 0) return Box(side);
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (w <= 0 || h <= 0) return Box(side);
    std::vector<float> rgba(static_cast<std::size_t>(w) * h * 4, 0.0f);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, the stride in bytes, which can include padding beyond the
        // pixels.
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < w; ++x) {
            float* d = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) {
                const unsigned char* p = row + x * 4;
                const float a = p[3];
                // FreeType's colour bitmaps are premultiplied; the atlas wants straight alpha.
                if (a > 0) {
                    // Bytes come as blue, green, red, alpha, so red is p[2]. A premultiplied red
                    // of 64 at alpha 128 becomes 127.5.
                    d[0] = p[2] * 255.0f / a, d[1] = p[1] * 255.0f / a, d[2] = p[0] * 255.0f / a;
                }
                d[3] = a;
            } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Eight pixels share a byte, the leftmost in the highest bit: x = 10 is bit 5 of
                // byte 1.
                const bool on = (row[x / 8] >> (7 - x % 8)) & 1;
                d[0] = d[1] = d[2] = 255, d[3] = on ? 255.0f : 0.0f;
            } else {
                d[0] = d[1] = d[2] = 255, d[3] = row[x];
            }
        }
    }
    *colored = bm.pixel_mode == FT_PIXEL_MODE_BGRA;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(side) * side * 4, 0);
    if (*colored) {
        Place(rgba, w, h, side, out);
    } else {
        // An outline glyph: white letters tinted when drawn. Rendered at the cell's size already.
        std::vector<float> white = rgba;
        Place(white, w, h, side, out);
        // Place leaves clear pixels black, so they are whitened as well; otherwise filtering
        // between texels could darken the letters' edges.
        for (std::size_t i = 0; i < out.size(); i += 4) out[i] = out[i + 1] = out[i + 2] = 255;
    }
    return out;
}

}  // namespace purr::platform::ui_impl
