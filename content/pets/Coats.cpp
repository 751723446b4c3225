/*
 * Paints the fur of cats and dogs procedurally and lays it onto meshes. A coat is a name, an eye
 * colour and a function from a spot (region, a, b) to a colour; CoatTexture runs it over an atlas
 * of 4 by 2 tiles, one tile per region. MapFur works from the other side: it turns vertex
 * positions into (a, b) and, through AtlasUv, into the same tiles, so the two must agree on tile
 * order and margin. The coat tables and materials are built once on first use and stay alive,
 * which the deferred textures depend on. RegisterCoatMaterials then publishes coats, rings, jelly
 * and paint under their resource paths.
 */
#include "content/pets/Coats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "content/models/Models.h"
#include "core/ResData.h"
#include "core/TransMethod.h"
#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"

namespace purr::pets {

using platform::Material;
using platform::MaterialRef;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kTile = 64;            // pixels a side
// Eight tiles for the eight values of CoatRegion, filled row by row in enum order. Another region
// needs a larger grid, or its tile would fall outside the texture.
constexpr int kTilesX = 4, kTilesY = 2;
constexpr float kMargin = 2.5f / kTile;  // keeps linear filtering from reaching the next tile

glm::vec3 C(std::string_view hex) { return glm::vec3(models::Hex(hex)); }

// The edges may be given in falling order: with e0 > e1 the ramp runs from 1 down to 0, which the
// stripe and spot masks below rely on. Equal edges would divide by zero.
float Smooth(float e0, float e1, float x) { return glm::smoothstep(e0, e1, x); }

// Value noise and a few octaves of it, for patches and a plush shimmer.
float Hash(int x, int y) {
    // Unsigned arithmetic lets the products wrap and takes negative cells too. The low 16 bits of
    // the result are scaled to 0 .. 1, both ends included.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}
float Noise(float x, float y) {
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    // Eased weights flatten the slope at the cell borders, so neighbouring cells join without a
    // visible crease.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Hash(xi, yi), b = Hash(xi + 1, yi), c = Hash(xi, yi + 1), d = Hash(xi + 1, yi + 1);
    return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sy);
}
// The weights add up to 1, so the sum stays in 0 .. 1 like a single octave and can be compared
// with the same thresholds. The offset on the second octave keeps its cells from lining up with
// the first.
float Fbm(float x, float y) { return 0.6f * Noise(x, y) + 0.3f * Noise(x * 2.1f + 5.3f, y * 2.1f + 1.7f) + 0.1f * Noise(x * 4.3f, y * 4.3f); }

// The spot being shaded, with the measures the patterns are written in.
struct Spot {
    CoatRegion region;
    float a, b;
    // Body and tail: 0 on top, 1 underneath. Head: 1 facing forward, 0 at the back.
    float down() const { return std::abs(a - 0.5f) * 2.0f; }
    float front() const { return 1.0f - std::abs(a - 0.5f) * 2.0f; }
    bool Is(CoatRegion r) const { return region == r; }
};

using Shade = std::function<glm::vec3(const Spot&)>;

// The amount is clamped here, so callers may add masks together and pass a sum above 1.
glm::vec3 Mix(glm::vec3 base, glm::vec3 over, float amount) { return glm::mix(base, over, std::clamp(amount, 0.0f, 1.0f)); }

// Masks shared by the two-coloured coats; each 0 .. 1.
float Belly(const Spot& s, float from) { return Smooth(from - 0.07f, from + 0.07f, s.down()); }
float Socks(const Spot& s, float height) { return 1.0f - Smooth(height - 0.05f, height + 0.05f, s.b); }
// The lower front of the face: muzzle, chin and cheeks.
float LowFace(const Spot& s, float top, float width) {
    const float across = std::abs(s.a - 0.5f);  // 0 in the middle of the face
    // Adding a share of `across` to the height lowers the edge towards the cheeks. With top 0.44
    // the edge sits at b = 0.44 in the middle of the face and at 0.32 where across is 0.2.
    return (1.0f - Smooth(top - 0.05f, top + 0.05f, s.b + across * 0.6f)) * (1.0f - Smooth(width - 0.04f, width + 0.04f, across));
}
// The bib on the chest tile: wide at the bottom, narrowing upwards.
float Bib(const Spot& s, float top) {
    const float across = std::abs(s.a - 0.5f);
    // The edge drops by 0.9 for each unit away from the middle: with top 0.95 it lies at b = 0.95
    // in the centre and at 0.5 on the tile's sides. A top above 1 fills the centre completely and
    // leaves only the upper corners in the base colour.
    return 1.0f - Smooth(top - 0.06f, top + 0.06f, s.b + across * 0.9f);
}

// Mackerel tabby: stripes down the flanks, rings on legs and tail, an "M" on the forehead.
float TabbyStripes(const Spot& s) {
    // A stripe is centred wherever x is a whole number, so the factor on a coordinate is the
    // number of stripes across the tile. A larger width gives broader stripes: 0.45 is full where
    // the sine is below 0.37 and gone above 0.53.
    auto band = [](float x, float width) { return Smooth(width + 0.08f, width - 0.08f, std::abs(std::sin(x * kPi))); };
    switch (s.region) {
        case CoatRegion::Body: {
            // Shifts the stripes along b as they run down the flank, so they bend instead of
            // forming straight hoops.
            const float wave = 0.18f * std::sin(s.down() * 7.0f);
            const float stripes = band(s.b * 7.5f + wave, 0.45f) * (1.0f - Smooth(0.62f, 0.8f, s.down()));
            const float spine = 1.0f - Smooth(0.06f, 0.1f, s.down());
            return std::max(stripes, spine);
        }
        case CoatRegion::Leg: return band(s.b * 4.0f + 0.3f, 0.4f) * Smooth(0.12f, 0.2f, s.b) * (1.0f - Smooth(0.62f, 0.7f, s.b));
        case CoatRegion::Tail: return std::max(band(s.b * 5.0f, 0.5f), Smooth(0.84f, 0.9f, s.b));
        case CoatRegion::Head: {
            const float across = std::abs(s.a - 0.5f);
            // A factor of 22 puts one line at a = 0.5 and the next 0.045 to either side. The fade
            // from 0.07 to 0.1 keeps these three and leaves only a trace of the pair at 0.09.
            const float forehead = band(s.a * 22.0f, 0.4f) * Smooth(0.62f, 0.7f, s.b) * (1.0f - Smooth(0.07f, 0.1f, across));
            const float cheeks = band(s.b * 9.0f, 0.35f) * Smooth(0.12f, 0.16f, across) * (1.0f - Smooth(0.24f, 0.3f, across)) *
                                 Smooth(0.3f, 0.36f, s.b) * (1.0f - Smooth(0.56f, 0.6f, s.b));
            // Lines back over the crown, stopping short of the top so they never meet in a star.
            const float crown = band(s.a * 10.0f + 0.5f, 0.45f) * Smooth(0.74f, 0.8f, s.b) * (1.0f - Smooth(0.88f, 0.92f, s.b)) *
                                Smooth(0.1f, 0.14f, across) * (1.0f - Smooth(0.3f, 0.36f, across));
            return std::max({forehead, cheeks, crown});
        }
        case CoatRegion::Chest: return band(s.b * 3.2f + 0.2f, 0.3f) * Smooth(0.3f, 0.4f, s.b);
        // The ear tile is two halves split at b = 0.5, and fmod restarts the ramp in each, so both
        // halves get a dark end. The coats that colour the ears differently split at the same
        // value.
        case CoatRegion::Ear: return Smooth(0.75f, 0.85f, std::fmod(s.b * 2.0f, 1.0f));
        default: return 0.0f;
    }
}

// Classic tabby: a bullseye swirl on each flank, three lines along the back.
float ClassicSwirls(const Spot& s) {
    auto ring = [](float d, float freq, float width) { return Smooth(width + 0.1f, width - 0.1f, std::abs(std::sin(d * freq * kPi))); };
    switch (s.region) {
        case CoatRegion::Body: {
            // Distance from the swirl's centre, halfway down the flank at b = 0.42. As down() is
            // the same on both sides of the back, this one centre draws a swirl on each flank.
            const float d = glm::length(glm::vec2((s.down() - 0.5f) * 1.25f, (s.b - 0.42f) * 1.5f));
            // The core is filled solid up to 0.09. Beyond it, rings fall where d * 6.5 is whole,
            // near 0.15, 0.31 and 0.46, before the fade at 0.5 to 0.56 ends the pattern.
            const float swirl = (d < 0.09f ? 1.0f : ring(d, 6.5f, 0.4f)) * (1.0f - Smooth(0.5f, 0.56f, d)) *
                                (1.0f - Smooth(0.76f, 0.86f, s.down()));
            // The first term is the spine. The second lies at down() = 0.14, which occurs once on
            // each side of the back and so yields the two outer lines.
            const float lines = std::max(Smooth(0.035f, 0.02f, std::abs(s.down() - 0.0f)),
                                         Smooth(0.03f, 0.015f, std::abs(s.down() - 0.14f)) * Smooth(0.15f, 0.25f, s.b));
            const float shoulder = ring(s.b * 1.0f + s.down() * 0.8f, 9.0f, 0.35f) * Smooth(0.68f, 0.78f, s.b) *
                                   (1.0f - Smooth(0.55f, 0.7f, s.down()));
            return std::max({swirl, lines, shoulder});
        }
        case CoatRegion::Leg: return ring(s.b, 4.5f, 0.4f) * Smooth(0.15f, 0.22f, s.b) * (1.0f - Smooth(0.62f, 0.7f, s.b));
        case CoatRegion::Tail: return std::max(ring(s.b, 6.0f, 0.5f), Smooth(0.82f, 0.88f, s.b));
        // Head, chest and ears take the mackerel markings, and the remaining regions get 0 from
        // there.
        default: return TabbyStripes(s);
    }
}

// Patches of two colours: 1 where the first shows, 2 where the second, 0 elsewhere (blended).
glm::vec2 Patches(const Spot& s, float seed, float scale, float amount) {
    const float n1 = Fbm(s.a * scale * 2.2f + seed, s.b * scale + seed * 0.7f);
    const float n2 = Fbm(s.a * scale * 2.0f + seed * 1.9f + 11.0f, s.b * scale * 1.1f + 3.0f);
    return {Smooth(amount - 0.03f, amount + 0.03f, n1), Smooth(amount - 0.02f, amount + 0.04f, n2)};
}

glm::vec3 Plush(glm::vec3 c, const Spot& s, float amount) {
    const float n = Noise(s.a * 40.0f, s.b * 40.0f) - 0.5f;
    // Brightness varies by half of `amount` either way: 0.03 gives factors from 0.985 to 1.015.
    // Pale coats can pass 1 here, and the texture clamps them afterwards.
    return c * (1.0f + n * amount);
}

// A coat on the muzzle and the eye tiles: a paler snout and the iris.
glm::vec3 Iris(const Spot& s, glm::vec3 iris) {
    // 0 at the tile's centre and 1 at the middle of its sides. The colour darkens from 1.12 to 0.6
    // times the iris colour over the outer part, giving a dark rim.
    const float r = glm::length(glm::vec2(s.a - 0.5f, s.b - 0.5f)) * 2.0f;
    glm::vec3 c = Mix(iris * 1.12f, iris * 0.6f, Smooth(0.55f, 1.0f, r));
    // Lightens the lower part of the eye, from nothing at b = 0.45 to a 60% blend at 0.15. The cap
    // at 1 keeps the brightened colour in range before it is mixed.
    return Mix(c, glm::min(iris * 1.35f + glm::vec3(0.08f), glm::vec3(1.0f)), Smooth(0.45f, 0.15f, s.b) * 0.6f);
}

// One entry of a coat table. The name is the lookup key and goes into the material's name; the eye
// colour is separate because ShadeCoat paints the eye tile itself and does not call `shade` for
// it.
struct CoatDef {
    std::string_view name;
    glm::vec3 eye;
    Shade shade;
};

// A coat of one colour with a paler underside and snout.
Shade Solid(glm::vec3 base, glm::vec3 under, float plush = 0.03f) {
    // Captured by copy, since the returned function is stored in a coat table and runs long after
    // these parameters are gone.
    return [=](const Spot& s) {
        glm::vec3 c = base;
        if (s.Is(CoatRegion::Body)) c = Mix(base, under, Belly(s, 0.8f));
        if (s.Is(CoatRegion::Muzzle) || s.Is(CoatRegion::Chest)) c = Mix(base, under, 0.5f);
        return Plush(c, s, plush);
    };
}

// Base coat with white on the underside, chest, paws, muzzle and lower face (tuxedo, bicolour).
Shade WhiteMarked(glm::vec3 base, glm::vec3 white, float belly, float socks, float face) {
    return [=](const Spot& s) {
        float w = 0;
        switch (s.region) {
            // The second factor holds the white back near b = 0, so that end of the body keeps the
            // base colour underneath as well.
            case CoatRegion::Body: w = Belly(s, belly) * Smooth(0.1f, 0.3f, s.b); break;
            case CoatRegion::Leg: w = Socks(s, socks); break;
            case CoatRegion::Muzzle: w = 1; break;
            case CoatRegion::Chest: w = Bib(s, 0.95f); break;
            case CoatRegion::Head: w = LowFace(s, face, 0.2f); break;
            case CoatRegion::Tail: w = 0; break;
            default: break;
        }
        return Plush(Mix(base, white, w), s, 0.03f);
    };
}

// Coats are found by name, so their order is free, but the array must stay static: CoatTexture
// keeps the address of each entry. The size has to match the list, as a missing entry would leave
// an empty name and an empty shade function.
const std::array<CoatDef, 11>& CatCoats() {
    static const std::array<CoatDef, 11> coats = {{
        {"Gray", C("#B5CC4A"), Solid(C("#8E9096"), C("#B9BBC0"))},
        {"AS", C("#7CC46A"),
         [](const Spot& s) {
             const glm::vec3 silver = C("#C9CDD3"), black = C("#2E2D2F"), pale = C("#E6E7EA");
             glm::vec3 c = silver;
             if (s.Is(CoatRegion::Body)) c = Mix(c, pale, Belly(s, 0.82f));
             if (s.Is(CoatRegion::Muzzle) || s.Is(CoatRegion::Chest)) c = pale;
             // The markings go on after the ground colours and so cross the pale belly too. At
             // 0.92 a little of the ground still shows through the black.
             return Plush(Mix(c, black, ClassicSwirls(s) * 0.92f), s, 0.03f);
         }},
        {"Tora", C("#F6B335"),
         [](const Spot& s) {
             const glm::vec3 brown = C("#B8844E"), dark = C("#5A3B22"), cream = C("#E8CDA2");
             glm::vec3 c = brown;
             if (s.Is(CoatRegion::Body)) c = Mix(c, cream, Belly(s, 0.8f));
             if (s.Is(CoatRegion::Muzzle)) c = cream;
             if (s.Is(CoatRegion::Chest)) c = Mix(brown, cream, 0.5f);
             return Plush(Mix(c, dark, TabbyStripes(s) * 0.9f), s, 0.04f);
         }},
        {"RB", C("#8BC34A"), Solid(C("#7D8CA3"), C("#93A1B6"), 0.08f)},
        {"BW", C("#D4E157"), WhiteMarked(C("#2A2727"), C("#F7F5F0"), 0.7f, 0.3f, 0.44f)},
        {"Black", C("#FFD54F"), Solid(C("#2A2728"), C("#332F30"), 0.05f)},
        {"White", C("#64B5F6"), Solid(C("#F7F6F2"), C("#FFFFFF"), 0.02f)},
        {"Mike", C("#FFA726"),
         [](const Spot& s) {
             const glm::vec3 white = C("#FBF8F2"), orange = C("#E8913A"), black = C("#332C29");
             glm::vec3 c = white;
             switch (s.region) {
                 case CoatRegion::Body: {
                     const glm::vec2 p = Patches(s, 3.0f, 3.0f, 0.5f);
                     // Confines the patches to the back and flanks; below 0.7 of the way down the
                     // belly stays white.
                     const float top = 1.0f - Smooth(0.58f, 0.7f, s.down());
                     // Black is mixed after orange and covers it where the two masks overlap.
                     c = Mix(Mix(c, orange, p.x * top), black, p.y * top);
                     break;
                 }
                 case CoatRegion::Head: {
                     // The second factor leaves a white line down the middle of the head. It also
                     // hides the change from orange to black at a = 0.5, because the cap is 0
                     // there.
                     const float cap = Smooth(0.55f, 0.62f, s.b) * Smooth(0.03f, 0.06f, std::abs(s.a - 0.5f));
                     c = Mix(c, s.a < 0.5f ? orange : black, cap);
                     break;
                 }
                 case CoatRegion::Tail: c = Mix(orange, black, Smooth(0.5f, 0.56f, s.b)); break;
                 case CoatRegion::Ear: c = s.b < 0.5f ? orange : black; break;
                 default: break;
             }
             return Plush(c, s, 0.02f);
         }},
        {"Cream", C("#FF9E40"),
         [](const Spot& s) {
             const glm::vec3 cream = C("#F2DCB2"), pale = C("#FBF0DA"), stripe = C("#E3C08C");
             glm::vec3 c = cream;
             if (s.Is(CoatRegion::Body)) c = Mix(c, pale, Belly(s, 0.78f));
             if (s.Is(CoatRegion::Muzzle) || s.Is(CoatRegion::Chest)) c = pale;
             return Plush(Mix(c, stripe, TabbyStripes(s) * 0.55f), s, 0.03f);
         }},
        {"GrayCream", C("#FFB74D"),
         [](const Spot& s) {
             const glm::vec3 grey = C("#9A9DA5"), cream = C("#EDCD9C"), white = C("#F6F3EE");
             glm::vec3 c = grey;
             switch (s.region) {
                 case CoatRegion::Body: {
                     const glm::vec2 p = Patches(s, 8.0f, 2.6f, 0.48f);
                     c = Mix(Mix(c, cream, p.x), white, Belly(s, 0.84f));
                     break;
                 }
                 case CoatRegion::Head: c = Mix(grey, cream, (s.a < 0.5f ? 1.0f : 0.0f) * Smooth(0.35f, 0.45f, s.b)); break;
                 // fmod repeats the ramp every 0.4 of the tail's length: grey for the first half
                 // of each stretch, cream for the second, then a sharp return to grey.
                 case CoatRegion::Tail: c = Mix(grey, cream, Smooth(0.45f, 0.55f, std::fmod(s.b * 2.5f, 1.0f))); break;
                 case CoatRegion::Ear: c = s.b < 0.5f ? cream : grey; break;
                 case CoatRegion::Muzzle: c = Mix(cream, white, 0.5f); break;
                 case CoatRegion::Chest: c = Mix(cream, white, Bib(s, 0.7f)); break;
                 case CoatRegion::Leg: c = Mix(grey, cream, Smooth(0.4f, 0.6f, s.a) * Smooth(0.3f, 0.4f, s.b)); break;
                 default: break;
             }
             return Plush(c, s, 0.03f);
         }},
        {"GrayWhite", C("#AED581"), WhiteMarked(C("#8C9098"), C("#F8F7F4"), 0.62f, 0.42f, 0.5f)},
    }};
    return coats;
}

const std::array<CoatDef, 5>& DogCoats() {
    static const std::array<CoatDef, 5> coats = {{
        {"Husky", C("#81D4FA"),
         [](const Spot& s) {
             const glm::vec3 grey = C("#737B86"), saddle = C("#4D535C"), white = C("#F5F5F3");
             glm::vec3 c = grey;
             switch (s.region) {
                 case CoatRegion::Body:
                     // The dark saddle goes over the grey first and the white underside last, so
                     // grey remains only as a band between 0.32 and about 0.51 of the way down.
                     c = Mix(Mix(grey, saddle, 1.0f - Smooth(0.2f, 0.32f, s.down())), white, Belly(s, 0.58f));
                     break;
                 case CoatRegion::Head: {
                     // A grey cap coming down to a point between the eyes; the mask is white.
                     const float across = std::abs(s.a - 0.5f);
                     const float peak = Smooth(0.04f, 0.0f, across);
                     // The lowest b that is still grey. In the middle it is 0.64 - 0.14 = 0.5, the
                     // tip of the point; at across 0.04 it is back up to 0.64, which opens the
                     // white above the eyes; by 0.4 it has fallen to 0.09, so the back of the head
                     // is nearly all grey.
                     const float line = 0.64f - 0.55f * Smooth(0.05f, 0.4f, across) - 0.14f * peak;
                     c = Mix(white, grey, Smooth(line - 0.03f, line + 0.03f, s.b));
                     break;
                 }
                 case CoatRegion::Leg: c = Mix(white, grey, Smooth(0.72f, 0.82f, s.b) * Smooth(0.2f, 0.35f, std::abs(s.a - 0.5f) * 2)); break;
                 // The pale underside and the pale tip overlap, and Mix clamps their sum.
                 case CoatRegion::Tail: c = Mix(grey, white, Smooth(0.6f, 0.75f, s.down()) + Smooth(0.85f, 0.92f, s.b)); break;
                 case CoatRegion::Muzzle: c = white; break;
                 case CoatRegion::Chest: c = Mix(grey, white, Bib(s, 1.1f)); break;
                 default: break;
             }
             return Plush(c, s, 0.03f);
         }},
        {"ShibaA", C("#5D4037"),
         [](const Spot& s) {
             const glm::vec3 red = C("#D9782D"), cream = C("#F7E6C8");
             float w = 0;
             switch (s.region) {
                 case CoatRegion::Body: w = Belly(s, 0.62f); break;
                 case CoatRegion::Head: {
                     // abs() mirrors the spot, so one distance draws two brows, at a = 0.425 and
                     // 0.575. Scaling b by 0.8 stretches them slightly upwards.
                     const float brow = Smooth(0.05f, 0.035f, glm::length(glm::vec2(std::abs(s.a - 0.5f) - 0.075f, (s.b - 0.64f) * 0.8f)));
                     w = std::max(LowFace(s, 0.47f, 0.3f), brow);
                     break;
                 }
                 case CoatRegion::Leg: w = Socks(s, 0.38f) * 0.9f; break;
                 case CoatRegion::Tail: w = Smooth(0.5f, 0.62f, s.down()); break;
                 case CoatRegion::Muzzle: w = 1; break;
                 case CoatRegion::Chest: w = Bib(s, 1.15f); break;
                 default: break;
             }
             return Plush(Mix(red, cream, w), s, 0.03f);
         }},
        {"ShibaB", C("#4E342E"),
         [](const Spot& s) {
             const glm::vec3 black = C("#2B2523"), tan = C("#C98943"), cream = C("#F3E2C7");
             glm::vec3 c = black;
             switch (s.region) {
                 // Tan is laid from 0.5 and cream over it from 0.72, which leaves a tan band
                 // between the black and the cream. Head, legs and chest use the same order, with
                 // the cream mask smaller than the tan one, so swapping the two would hide the
                 // cream.
                 case CoatRegion::Body: c = Mix(Mix(black, tan, Belly(s, 0.5f)), cream, Belly(s, 0.72f)); break;
                 case CoatRegion::Head: {
                     const float brow = Smooth(0.045f, 0.03f, glm::length(glm::vec2(std::abs(s.a - 0.5f) - 0.075f, (s.b - 0.64f) * 0.8f)));
                     c = Mix(black, tan, std::max(LowFace(s, 0.5f, 0.32f), brow));
                     c = Mix(c, cream, LowFace(s, 0.36f, 0.18f));
                     break;
                 }
                 case CoatRegion::Leg: c = Mix(Mix(black, tan, 1.0f - Smooth(0.75f, 0.85f, s.b)), cream, Socks(s, 0.2f)); break;
                 case CoatRegion::Tail: c = Mix(black, cream, Smooth(0.5f, 0.62f, s.down())); break;
                 case CoatRegion::Muzzle: c = Mix(tan, cream, 0.7f); break;
                 case CoatRegion::Chest: c = Mix(Mix(black, tan, Bib(s, 1.25f)), cream, Bib(s, 0.95f)); break;
                 default: break;
             }
             return Plush(c, s, 0.03f);
         }},
        {"White", C("#4E342E"), Solid(C("#F6F1E6"), C("#FFFBF3"), 0.02f)},
        {"Corgi", C("#4E342E"),
         [](const Spot& s) {
             const glm::vec3 red = C("#D9843A"), white = C("#FBF8F2");
             float w = 0;
             switch (s.region) {
                 // The second term is a collar: close to b = 1 the white climbs to 0.4 of the way
                 // down instead of 0.6. Where both terms apply the sum passes 1 and is clamped by
                 // Mix.
                 case CoatRegion::Body: w = Belly(s, 0.6f) + Smooth(0.88f, 0.96f, s.b) * Belly(s, 0.4f); break;
                 case CoatRegion::Head: {
                     const float across = std::abs(s.a - 0.5f);
                     // The blaze tapers as it rises, because the b term uses up part of the
                     // allowed width: its half-width is about 0.038 at b = 0.45 and 0.013 at 0.76,
                     // where it starts to fade out.
                     const float blaze = (1.0f - Smooth(0.03f, 0.045f, across + (s.b - 0.45f) * 0.08f)) * (1.0f - Smooth(0.76f, 0.8f, s.b));
                     w = std::max(LowFace(s, 0.46f, 0.28f), blaze);
                     break;
                 }
                 case CoatRegion::Leg: w = Socks(s, 0.8f); break;
                 case CoatRegion::Tail: w = Smooth(0.5f, 0.62f, s.down()); break;
                 case CoatRegion::Muzzle: w = 1; break;
                 case CoatRegion::Chest: w = Bib(s, 1.3f); break;
                 default: break;
             }
             return Plush(Mix(red, white, w), s, 0.03f);
         }},
    }};
    return coats;
}

glm::vec3 ShadeCoat(const CoatDef& coat, const Spot& s) {
    if (s.Is(CoatRegion::Eye)) return Iris(s, coat.eye);
    return coat.shade(s);
}

std::shared_ptr<platform::Texture> CoatTexture(const CoatDef& coat) {
    // Shaded when a pet first wears it: most coats are never on screen in a run.
    auto tex = platform::Texture::Deferred(kTile * kTilesX, kTile * kTilesY, [def = &coat](float u, float v) {
        const CoatDef& coat = *def;
        // u = 1 would give tile 4, hence the cap at the last column; rows are treated alike. For u
        // = 0.6, v = 0.3 the tile is column 2 of row 0, which is Leg.
        const int tx = std::min(static_cast<int>(u * kTilesX), kTilesX - 1);
        const int ty = std::min(static_cast<int>(v * kTilesY), kTilesY - 1);
        const auto region = static_cast<CoatRegion>(ty * kTilesX + tx);
        // Undoes the margin that AtlasUv adds. Positions inside the margin clamp to 0 or 1 and
        // repeat the edge colour, so filtering near the border blends a tile with itself. For u =
        // 0.6 the place in the tile is 0.4, and a becomes 0.39.
        auto local = [](float x) { return std::clamp((x - kMargin) / (1.0f - 2.0f * kMargin), 0.0f, 1.0f); };
        const Spot s{region, local(u * kTilesX - static_cast<float>(tx)), local(v * kTilesY - static_cast<float>(ty))};
        return glm::vec4(glm::clamp(ShadeCoat(coat, s), 0.0f, 1.0f), 1.0f);
    });
    return tex;
}

MaterialRef CoatMaterial(const CoatDef& coat, std::string name) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->texture = CoatTexture(coat);
    // Gloss is chosen by the coat's name, so renaming either of these two would silently give it
    // the common 0.14.
    m->gloss = coat.name == "Black" ? 0.3f : (coat.name == "RB" ? 0.08f : 0.14f);
    return m;
}

struct Catalogue {
    // Separate maps because a name such as "White" exists for both species. The transparent
    // comparator lets find() take a string_view without building a string.
    std::map<std::string, MaterialRef, std::less<>> cat, dog;
};

const Catalogue& Coats() {
    // Built once, so each lookup of a coat returns the same shared material. The pixels are not
    // shaded here, as the textures are deferred.
    static const Catalogue c = [] {
        Catalogue out;
        for (const auto& coat : CatCoats()) out.cat[std::string(coat.name)] = CoatMaterial(coat, "Cat_" + std::string(coat.name));
        for (const auto& coat : DogCoats()) out.dog[std::string(coat.name)] = CoatMaterial(coat, "Dog_" + std::string(coat.name));
        return out;
    }();
    return c;
}

MaterialRef Flat(std::string_view hex, float gloss, std::string name, float alpha = 1.0f) {
    platform::Color col = platform::ColorFromHex(hex);
    // `alpha` replaces whatever alpha the hex colour carried and also selects the blend mode:
    // anything below 1 is drawn as transparent.
    col.a = alpha;
    auto m = platform::MakeMaterial(col, alpha < 1.0f ? platform::BlendMode::Transparent : platform::BlendMode::Opaque);
    m->gloss = gloss;
    m->name = std::move(name);
    return m;
}

template <class T>
void Put(const std::string& path, const T& material) {
    platform::Resources::Register<Material>(path, std::shared_ptr<const Material>(material));
}

}  // namespace

glm::vec2 AtlasUv(CoatRegion region, glm::vec2 ab) {
    const int i = static_cast<int>(region);
    const float tx = static_cast<float>(i % kTilesX), ty = static_cast<float>(i / kTilesX);
    // Squeezes 0 .. 1 into the tile's inner part, the inverse of `local` in CoatTexture. The
    // middle of Leg (column 2, row 0) gives u = 2.5 / 4 = 0.625 and v = 0.5 / 2 = 0.25. Both sides
    // must use the same margin, or the pattern shifts on the body.
    const glm::vec2 local = glm::vec2(kMargin) + glm::clamp(ab, 0.0f, 1.0f) * (1.0f - 2.0f * kMargin);
    return {(tx + local.x) / kTilesX, (ty + local.y) / kTilesY};
}

// Works in three passes: a place in the tile for each vertex, then repairs to triangles at the
// seam and the poles, then the UVs. The repairs need plain (a, b), before the margin and tile
// offset go in, and they append vertices, so the mesh can come back larger. The map's axes should
// be perpendicular unit vectors, because the dot products are used directly as lengths and sines.
void MapFur(platform::Mesh& mesh, const glm::mat4& toMapSpace, const FurMap& map) {
    std::vector<glm::vec2> ab(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const glm::vec3 d = glm::vec3(toMapSpace * glm::vec4(mesh.vertices[i].position, 1.0f)) - map.origin;
        float a = 0.5f, b = 0.5f;
        switch (map.kind) {
            case FurMap::Kind::Around:
                // A vertex straight towards `up` has angle 0 and gets 0.5; one towards `side` has
                // a quarter turn and gets 0.75. Opposite `up` the angle jumps between -pi and pi,
                // so neighbours there land near 0 and near 1.
                a = 0.5f + std::atan2(glm::dot(d, map.side), glm::dot(d, map.up)) / (2.0f * kPi);
                // `from` and `to` must differ. If `from` is the larger, b simply runs the other
                // way.
                b = (glm::dot(d, map.axis) - map.from) / (map.to - map.from);
                break;
            case FurMap::Kind::Ball: {
                const float len = glm::length(d);
                // A vertex at the centre has no direction; `up` stands in for it and avoids
                // dividing by zero.
                const glm::vec3 dir = len > 1e-6f ? d / len : map.up;
                a = 0.5f + std::atan2(glm::dot(dir, map.side), glm::dot(dir, map.axis)) / (2.0f * kPi);
                // Rounding can push the dot product just past 1, where asin would return NaN,
                // hence the clamp.
                b = 0.5f + std::asin(std::clamp(glm::dot(dir, map.up), -1.0f, 1.0f)) / kPi;
                break;
            }
            case FurMap::Kind::Flat:
                a = 0.5f + glm::dot(d, map.side) / map.width;
                b = 0.5f + glm::dot(d, map.up) / map.height;
                break;
        }
        a = std::clamp(a, 0.0f, 1.0f);
        // Lets several parts share one tile by taking a slice of b each: with bLow 0.5 and bHigh
        // 1, the middle of the part lands at 0.75.
        b = map.bLow + std::clamp(b, 0.0f, 1.0f) * (map.bHigh - map.bLow);
        ab[i] = {a, b};
    }
    if (map.kind != FurMap::Kind::Flat) {
        // On the axis itself the angle means nothing: such a corner takes its triangle's angle.
        std::vector<bool> onAxis(mesh.vertices.size(), false);
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            const glm::vec3 d = glm::vec3(toMapSpace * glm::vec4(mesh.vertices[i].position, 1.0f)) - map.origin;
            const glm::vec3 axis = map.kind == FurMap::Kind::Ball ? map.up : map.axis;
            // The tolerance grows with distance: beyond 0.01 from the origin it is a thousandth of
            // the length, and closer in it is a flat 0.00001.
            onAxis[i] = glm::length(d - axis * glm::dot(d, axis)) < 1e-5f * std::max(1.0f, glm::length(d) * 100.0f);
        }
        // A triangle reaching across the seam would smear the whole tile over itself: its corners
        // just past the seam are copied and pinned to the seam's far edge instead.
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            float lo = 1, hi = 0, sum = 0;
            int counted = 0;
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t v = mesh.indices[t + k];
                // Corners on the axis are left out, since their arbitrary angle could make a
                // triangle look as if it crossed the seam.
                if (v < onAxis.size() && onAxis[v]) continue;
                lo = std::min(lo, ab[v].x);
                hi = std::max(hi, ab[v].x);
            }
            // Corners at 0.95, 0.97 and 0.03 spread by 0.94, which means the triangle wraps round
            // the seam and does not really cover most of the tile.
            const bool across = hi - lo > 0.5f;
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t v = mesh.indices[t + k];
                if (v < onAxis.size() && onAxis[v]) continue;
                // Counts a corner past the seam as 1, the value it is pinned to below. For a pole
                // between 0.95 and 0.03 the mean is then 0.975; the plain mean of 0.49 would be on
                // the opposite side of the body.
                sum += across && ab[v].x < 0.5f ? 1.0f : ab[v].x;
                ++counted;
            }
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t v = mesh.indices[t + k];
                const bool pole = v < onAxis.size() && onAxis[v];
                if (!pole && !(across && ab[v].x < 0.5f)) continue;
                // If all three corners lie on the axis nothing was counted, and the middle of the
                // tile is used.
                const float a = pole ? (counted ? sum / static_cast<float>(counted) : 0.5f) : 1.0f;
                // The corner is copied, not changed, because triangles on the other side of the
                // seam still need its old place. `ab` must grow together with the vertices, as the
                // last loop indexes both.
                mesh.vertices.push_back(mesh.vertices[v]);
                ab.push_back({a, ab[v].y});
                mesh.indices[t + k] = static_cast<std::uint32_t>(mesh.vertices.size() - 1);
            }
        }
    }
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        mesh.vertices[i].uv = AtlasUv(map.region, ab[i]);
        mesh.vertices[i].color = glm::vec4(1.0f);
    }
}

MaterialRef CatCoat(std::string_view name) {
    // The first lookup for either species builds the materials of both.
    const auto& c = Coats().cat;
    auto it = c.find(name);
    return it == c.end() ? nullptr : it->second;
}

MaterialRef DogCoat(std::string_view name) {
    const auto& c = Coats().dog;
    auto it = c.find(name);
    return it == c.end() ? nullptr : it->second;
}

glm::vec3 CoatColor(bool dog, std::string_view name, CoatRegion region, glm::vec2 ab) {
    // Runs the shade function directly, without the texture or its margin, so `ab` is used as
    // given and should lie in 0 .. 1. A name that matches no coat of the species ends in black.
    const Spot s{region, ab.x, ab.y};
    if (dog) {
        for (const auto& coat : DogCoats())
            if (coat.name == name) return ShadeCoat(coat, s);
    } else {
        for (const auto& coat : CatCoats())
            if (coat.name == name) return ShadeCoat(coat, s);
    }
    return glm::vec3(0.0f);
}

void RegisterCoatMaterials() {
    // Every name in `hairs` needs a cat coat of the same spelling, and every name in `hairs_dog` a
    // dog coat; otherwise the lookup gives null and that is what gets passed on to be registered.
    for (int i = 0; i < static_cast<int>(ResData::hairs.size()); ++i)
        Put(ResData::HairMatPath_Cat(i), CatCoat(ResData::hairs[static_cast<size_t>(i)]));
    for (int i = 0; i < static_cast<int>(ResData::hairs_dog.size()); ++i)
        Put(ResData::HairMatPath_Dog(i), DogCoat(ResData::hairs_dog[static_cast<size_t>(i)]));

    static const std::map<std::string_view, std::string_view> rings = {
        {"Red", "#E53935"},   {"Blue", "#1E88E5"},  {"Green", "#43A047"}, {"Purple", "#8E24AA"}, {"Orange", "#FB8C00"},
        {"Water", "#4FC3F7"}, {"YellowGreen", "#9CCC65"}, {"Pink", "#F06292"}, {"Brown", "#8D6E63"},
        {"Grey", "#9E9E9E"},  {"Black", "#303030"}, {"White", "#FAFAFA"}, {"Yellow", "#FDD835"}};
    static const std::vector<MaterialRef> ringMats = [] {
        std::vector<MaterialRef> out;
        // The list follows ResData::rings, so its index is also the one RingMatPath expects. at()
        // throws for a ring that has no colour in the table above, so a new ring must be added
        // there as well.
        for (auto name : ResData::rings) out.push_back(Flat(rings.at(name), 0.4f, "Ring_" + std::string(name)));
        return out;
    }();
    for (int i = 0; i < static_cast<int>(ringMats.size()); ++i) Put(ResData::RingMatPath(i), ringMats[static_cast<size_t>(i)]);

    // Jelly: see-through and glossy, a sweet of a pet.
    static const std::vector<MaterialRef> jelly = {Flat("#FF4D6D", 0.9f, "Jelly_Red", 0.62f),
                                                   Flat("#A35CFF", 0.9f, "Jelly_Purple", 0.62f),
                                                   Flat("#FF9A3C", 0.9f, "Jelly_Orange", 0.62f)};
    for (int i = 0; i < static_cast<int>(jelly.size()); ++i) Put(ResData::JellyMatPath(i), jelly[static_cast<size_t>(i)]);

    // Paint: bright and flat. "Wash" is the water pot's own colour.
    static const std::map<std::string_view, std::string_view> paints = {
        {"Wash", "#BFEAFF"}, {"Red", "#FF3B3B"},      {"Blue", "#2F7BFF"},   {"Green", "#2ECC71"},
        {"Purple", "#9B59F6"}, {"Orange", "#FF8C1A"}, {"SkyBlue", "#5BC8FF"}, {"YellowGreen", "#A8E05F"},
        {"Pink", "#FF6FB5"}, {"Yellow", "#FFE03B"}};
    // Static, so a repeated call registers the same materials again. The keys are views, which
    // means the text returned by PenkiName has to outlive this map.
    static std::map<std::string_view, MaterialRef> paintMats;
    for (int type = 0;; ++type) {
        const std::string_view name = TransMethod::PenkiName(type);
        // The types are counted up until the first empty name, so a gap in the numbering would
        // hide the paints after it.
        if (name.empty()) break;
        auto& m = paintMats[name];
        // Types that share a name share one material. `m` refers to the map's own slot, so the
        // assignment below also stores it; a name without a listed colour becomes white.
        if (!m) {
            auto it = paints.find(name);
            m = Flat(it == paints.end() ? "#FFFFFF" : it->second, 0.05f, "Penki_" + std::string(name));
        }
        Put("PenkiMats/Penki_" + std::string(name), m);
    }
}

}  // namespace purr::pets
