/*
 * Bakes a widget's soft shadow, three stacked rounded layers, into a small opacity picture whose
 * middle column, and middle row if it has one, stand for the straight stretches. ShadowKeyOf
 * rounds the scale and corner radii to a key and refuses shapes that do not suit; TileOf derives
 * the picture's layout from that key alone. BakeShadow then needs the key with its own tile, and
 * samples each layer through quarter discs that are baked once on first use and shared.
 */
#include "platform/ui/imgui/SoftShadow.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace purr::platform::ui_impl {

namespace {

// 8 x 8 samples a texel: the box filter of the toolkit's one-pixel fringe.
std::vector<std::uint8_t> BakeDisc(int radius) {
    const int side = radius + 1;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(side) * side);
    const auto covered = [radius](int i, int j) {
        int in = 0;
        for (int sy = 0; sy < 8; ++sy)
            for (int sx = 0; sx < 8; ++sx) {
                const float x = static_cast<float>(i) + (static_cast<float>(sx) + 0.5f) / 8.0f;
                const float y = static_cast<float>(j) + (static_cast<float>(sy) + 0.5f) / 8.0f;
                in += x * x + y * y <= static_cast<float>(radius * radius) ? 1 : 0;
            }
        // The 0 to 64 hits are scaled to 0 to 255 with rounding: 32 hits give 8192 / 64 = 128, and
        // 64 give 255.
        return static_cast<std::uint8_t>((in * 255 + 32) / 64);
    };
    // Texel k stands for pixel k - 1, and texel 0 repeats texel 1, so sampling at the disc's
    // centre lines blends two equal values.
    for (int l = 0; l < side; ++l)
        for (int k = 0; k < side; ++k) out[static_cast<std::size_t>(l) * side + k] = covered(std::max(k - 1, 0), std::max(l - 1, 0));
    return out;
}

const std::vector<std::uint8_t>& Disc(int radius) {
    static const std::array<std::vector<std::uint8_t>, std::size(kDiscRadii)> discs = [] {
        std::array<std::vector<std::uint8_t>, std::size(kDiscRadii)> d;
        for (std::size_t i = 0; i < d.size(); ++i) d[i] = BakeDisc(kDiscRadii[i]);
        return d;
    }();
    // A radius that is not in the list gets the empty table, which DiscTexel reads as no coverage.
    for (std::size_t i = 0; i < discs.size(); ++i)
        if (kDiscRadii[i] == radius) return discs[i];
    static const std::vector<std::uint8_t> none;
    return none;
}

// The argument's type picks the direction: an int in 1/32 steps becomes a float, a float is
// rounded to such steps. 1.33 becomes 43, which reads back as 1.34375.
float Q(int v) { return static_cast<float>(v) / 32.0f; }
int Q(float v) { return static_cast<int>(std::lround(v * 32.0f)); }

// How much of a layer covers the point, as the layer's nine disc pieces sample it (bilinearly).
float LayerCoverage(const ShadowLayer& s, float x, float y) {
    if (x < s.left || x > s.right || y < s.top || y > s.bottom) return 0.0f;
    const int r = DiscFor(s.radius);
    const float k = static_cast<float>(r) / s.radius;
    const auto t = [&](float p, float lo, float hi) {
        // Distance into the corner, scaled from the layer's radius to the disc's; the straight
        // part stays at 0. With radius 10 and a disc of 20, a point 4 in from the left edge gives
        // (10 - 4) * 2 = 12.
        if (p < lo + s.radius) return (lo + s.radius - p) * k;
        if (p > hi - s.radius) return (p - (hi - s.radius)) * k;
        return 0.0f;
    };
    const float fx = t(x, s.left, s.right) + 0.5f, fy = t(y, s.top, s.bottom) + 0.5f;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float wx = fx - static_cast<float>(ix), wy = fy - static_cast<float>(iy);
    const auto at = [&](int i, int j) { return static_cast<float>(DiscTexel(r, i, j)); };
    const float top = at(ix, iy) * (1 - wx) + at(ix + 1, iy) * wx;
    const float bottom = at(ix, iy + 1) * (1 - wx) + at(ix + 1, iy + 1) * wx;
    return (top * (1 - wy) + bottom * wy) / 255.0f;
}

float Grow(int layer, float scale) { return static_cast<float>(layer) * 3.0f * scale; }

}  // namespace

// Takes the first listed radius that is not smaller, so a disc is enlarged only when the radius
// exceeds them all and the last entry is used.
int DiscFor(float radius) {
    for (int r : kDiscRadii)
        if (static_cast<float>(r) >= radius) return r;
    return kDiscRadii[std::size(kDiscRadii) - 1];
}

std::uint8_t DiscTexel(int radius, int k, int l) {
    // Reading 0 outside the table lets bilinear sampling at the rim blend towards nothing.
    if (k < 0 || l < 0 || k > radius || l > radius) return 0;
    const std::vector<std::uint8_t>& d = Disc(radius);
    if (d.empty()) return 0;
    return d[static_cast<std::size_t>(l) * (radius + 1) + k];
}

float ClampedRounding(float width, float height, float rounding) {
    // A 40 × 20 box asked for 28 gets min(28, 19, 9) = 9. Tiny boxes can give a negative result,
    // which ShadowKeyOf turns down.
    return std::min({rounding, std::abs(width) * 0.5f - 1.0f, std::abs(height) * 0.5f - 1.0f});
}

ShadowLayer ShadowLayerOf(int layer, float scale, float rounding, float width, float height) {
    const float g = Grow(layer, scale);
    // Layers grow unevenly, so the shadow hangs below the widget. Layer 2 at scale 1 on a 100 × 50
    // widget has g = 6 and spans -3 to 103 across and 6 to 59.6 down.
    ShadowLayer s{-g * 0.5f, g, width + g * 0.5f, height + g * 1.6f, 0.0f};
    s.radius = ClampedRounding(s.right - s.left, s.bottom - s.top, rounding + g);
    return s;
}

bool ShadowKeyOf(float scale, float rounding, float width, float height, ShadowKey* key) {
    ShadowKey k;
    k.scale = Q(scale);
    int* radii[3] = {&k.r1, &k.r2, &k.r3};
    for (int i = 0; i < 3; ++i) {
        const float r = ShadowLayerOf(i + 1, scale, rounding, width, height).radius;
        if (!(r >= 3.0f)) return false;  // such small corners go through the toolkit
        *radii[i] = Q(r);
    }
    k.height = Q(height);
    // When the picture has a stretchable middle row its height no longer matters, so -1 lets all
    // such widgets with equal scale and radii share one key.
    if (TileOf(k).band) k.height = -1;
    const ShadowTile tile = TileOf(k);
    // Both ends and at least the middle column must fit across.
    if (!tile.ok || width - 2.0f * tile.x0 < 2.0f * static_cast<float>(tile.left)) return false;
    *key = k;
    return true;
}

ShadowTile TileOf(const ShadowKey& key) {
    ShadowTile t;
    const float s = Q(key.scale);
    const float r[3] = {Q(key.r1), Q(key.r2), Q(key.r3)};
    float straightX = -1e9f, straightTop = -1e9f, straightBottom = 1e9f;
    for (int i = 0; i < 3; ++i) {
        const float g = Grow(i + 1, s);
        // The furthest any layer's corner reaches inwards; beyond it all three layers are
        // straight.
        straightX = std::max(straightX, -g * 0.5f + r[i]);
        straightTop = std::max(straightTop, g + r[i]);
        straightBottom = std::min(straightBottom, g * 1.6f - r[i]);  // from the widget's bottom edge
    }
    // One empty texel round the picture: its edge pixels blend with nothing from the atlas.
    // Whole pixels from the widget's edges, so that on a widget at whole pixels each texel's
    // centre is a pixel's and filtering adds no blur.
    t.x0 = std::floor(-Grow(3, s) * 0.5f - 1.0f);
    t.y0 = std::floor(Grow(1, s) - 1.0f);
    t.y3 = std::ceil(Grow(3, s) * 1.6f + 1.0f);
    // The small subtraction keeps float noise such as 39.0001 from adding a column. At scale 1
    // with radii 31, 34 and 37, x0 is -6 and the corners end at 32.5, so left is 39.
    t.left = static_cast<int>(std::ceil(straightX - t.x0 - 1e-3f));
    t.cols = t.left + 1;
    t.top = static_cast<int>(std::ceil(straightTop - t.y0 - 1e-3f));
    t.bottom = static_cast<int>(std::ceil(t.y3 - straightBottom - 1e-3f));
    // A middle row needs room between both ends. With those same radii top is 44 and bottom 43, so
    // heights from 74 up qualify: 74 + 16 - 2 = 88.
    t.band = key.height < 0 || Q(key.height) + t.y3 - t.y0 >= static_cast<float>(t.top + t.bottom + 1);
    if (t.band) {
        t.rows = t.top + 1 + t.bottom;
    } else {
        // A widget too short for that is baked over its full height, with every row counted as
        // top.
        t.top = t.rows = static_cast<int>(std::ceil(Q(key.height) + t.y3 - t.y0 - 1e-3f));
        t.bottom = 0;
    }
    t.ok = s > 0 && r[0] >= 3.0f && r[1] >= 3.0f && r[2] >= 3.0f && t.cols <= 256 && t.rows <= 256 && t.left > 0 &&
           t.rows > 0;
    return t;
}

std::vector<std::uint8_t> BakeShadow(const ShadowKey& key, const ShadowTile& tile) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(tile.cols) * tile.rows, 0);
    if (!tile.ok) return out;
    const float s = Q(key.scale);
    const float r[3] = {Q(key.r1), Q(key.r2), Q(key.r3)};
    // A widget wide (and, with a middle row, tall) enough for straight sides; its corners as the key has them.
    const float width = 2.0f * (static_cast<float>(tile.left) - tile.x0) + 8.0f;
    const float height = tile.band ? 2.0f * r[2] + static_cast<float>(tile.top + tile.bottom) + 8.0f : Q(key.height);
    ShadowLayer layers[3];
    for (int i = 0; i < 3; ++i) {
        // Only the edges are wanted here; the radii come from the key, so the picture matches what
        // the key describes.
        layers[i] = ShadowLayerOf(i + 1, s, 0.0f, width, height);
        layers[i].radius = r[i];
    }
    for (int row = 0; row < tile.rows; ++row) {
        float y = tile.y0 + static_cast<float>(row) + 0.5f;
        if (tile.band && row == tile.top) y = height * 0.5f;
        // Rows below the middle are counted back from the bottom, the last one being centred half
        // a pixel above height + y3.
        if (tile.band && row > tile.top) y = height + tile.y3 - static_cast<float>(tile.bottom - (row - tile.top - 1)) + 0.5f;
        for (int col = 0; col < tile.cols; ++col) {
            const float x = col == tile.left ? width * 0.5f : tile.x0 + static_cast<float>(col) + 0.5f;
            float clear = 1.0f;
            // Layers are stacked by multiplying what each lets through. With an alpha of 0.1,
            // three full layers would leave 0.729 clear and give an opacity of 0.271.
            for (const ShadowLayer& l : layers) clear *= 1.0f - kShadowLayerAlpha * LayerCoverage(l, x, y);
            out[static_cast<std::size_t>(row) * tile.cols + col] =
                static_cast<std::uint8_t>(std::lround(std::clamp(1.0f - clear, 0.0f, 1.0f) * 255.0f));
        }
    }
    return out;
}

}  // namespace purr::platform::ui_impl
