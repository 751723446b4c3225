// platform/ui (inside) — a widget's soft shadow: three ever wider, fainter rounded rectangles
// under it. Drawn one over another they cost three blended layers; their sum is baked once into
// the font atlas (per scale and corner radii, one pixel a texel) and drawn as one set of
// nine-slice pieces. Both ways share the layers' shape here, so they give the same pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace purr::platform::ui_impl {

// The quarter discs the atlas holds for rounded shapes, in texels, smallest first.
inline constexpr int kDiscRadii[] = {8, 16, 32, 64};
// The disc drawn for a corner: the smallest at least as big, else the largest.
int DiscFor(float radius);
// Texel (k, l) of a baked quarter disc, 0..255: texel (1 + i, 1 + j) holds how much of the disc
// covers [i, i + 1] x [j, j + 1] around its centre, row and column 0 mirror the first ones,
// anything past the disc's rectangle is empty.
std::uint8_t DiscTexel(int radius, int k, int l);

// As the toolkit clamps a corner radius, so that a pill keeps its flat ends.
float ClampedRounding(float width, float height, float rounding);

// One shadow layer (1..3) of a widget `width` x `height` with `rounding` corners, relative to the
// widget's top-left corner: each is a little wider, lower and rounder than the last.
struct ShadowLayer {
    float left, top, right, bottom, radius;
};
ShadowLayer ShadowLayerOf(int layer, float scale, float rounding, float width, float height);
// Each layer's alpha, as the painter's colour conversion rounds 6 %.
inline constexpr float kShadowLayerAlpha = 15.0f / 255.0f;

// What a baked shadow depends on, in 1/32 pixels: the shadow's scale, the three layers' corner
// radii, and the widget's height when the sides have no straight part between the corners
// (a pill: then the whole end is baked), else -1.
struct ShadowKey {
    int scale = 0, r1 = 0, r2 = 0, r3 = 0, height = -1;
    bool operator==(const ShadowKey&) const = default;
};

// The baked picture's layout: `left` columns of the left end then one column of the straight
// middle; `top` rows, a middle row, `bottom` rows (a pill: `top` rows of the whole end, no more).
// The right end is the left one mirrored.
struct ShadowTile {
    int cols = 0, rows = 0, left = 0, top = 0, bottom = 0;
    bool band = false;   // the sides have a straight part (a middle row)
    float x0 = 0;        // the picture's left edge from the widget's left edge
    float y0 = 0;        // its top edge from the widget's top edge
    float y3 = 0;        // its bottom edge from the widget's bottom edge (band only)
    bool ok = false;     // bakeable: corners big enough for the discs, not too big a picture
};

// The key of a widget's shadow, and whether it can be drawn baked at all (its layers as drawn).
bool ShadowKeyOf(float scale, float rounding, float width, float height, ShadowKey* key);
ShadowTile TileOf(const ShadowKey& key);
// The picture's alpha, rows top down: 1 - (1 - a c1)(1 - a c2)(1 - a c3) of the layers'
// coverages at each texel's centre, sampled from the discs as the layers draw them.
std::vector<std::uint8_t> BakeShadow(const ShadowKey& key, const ShadowTile& tile);

}  // namespace purr::platform::ui_impl
