/*
 * Numbers materials as they are constructed and reads colours from hex text. The numbers come from
 * one counter shared by the whole program, and the copy constructor draws a fresh one instead of
 * taking its source's.
 */
#include "platform/render/Material.h"

#include <atomic>

namespace purr::platform {

namespace {
std::uint64_t NextMaterialId() {
    // Atomic, so materials constructed on different threads can't draw the same number; counting
    // starts at 1.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Material::Material() : id_(NextMaterialId()) {}
Material::Material(Color c, BlendMode b) : color(c), blend(b), id_(NextMaterialId()) {}
// A copy batches on its own: it is free to change apart from the original.
Material::Material(const Material& o)
    : name(o.name),
      color(o.color),
      texture(o.texture),
      blend(o.blend),
      lit(o.lit),
      gloss(o.gloss),
      doubleSided(o.doubleSided),
      receiveFog(o.receiveFog),
      id_(NextMaterialId()) {}

bool TryParseHexColor(std::string_view hex, Color& out) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 1 and keeps it when only six digits are given: "#FF8000" gives 1, 128 / 255
    // = 0.502, 0 and alpha 1.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only once every digit has proved valid, so a failed parse leaves the caller's colour
    // untouched.
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

Color ColorFromHex(std::string_view hex, Color fallback) {
    Color c;
    return TryParseHexColor(hex, c) ? c : fallback;
}

}  // namespace purr::platform
