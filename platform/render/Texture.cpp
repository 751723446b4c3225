/*
 * Keeps pictures as RGBA bytes that are handed in, shaded at once, shaded on first use, or left
 * empty for an icon drawn elsewhere from a model. Pixel access goes through Fill, which runs a
 * pending shade function once and drops it. The version tells a holder of a copy when to refresh:
 * Replace raises it, while SetPixel leaves that to MarkChanged.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace purr::platform {

namespace {
std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Texture::Texture(int width, int height)
    : Texture(width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0)) {}

// Empty pixels pass the check because Icon and Deferred start without them.
Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)), id_(NextTextureId()) {
    assert(width > 0 && height > 0 && "a texture needs a size");
    assert((pixels_.empty() || pixels_.size() == static_cast<std::size_t>(width) * height * 4) &&
           "RGBA pixels: four bytes each");
}

void Texture::Replace(int width, int height, std::vector<std::uint8_t> rgba) {
    assert(width > 0 && height > 0 && rgba.size() == static_cast<std::size_t>(width) * height * 4 &&
           "RGBA pixels: four bytes each");
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    // A shade function still waiting would overwrite the new pixels at the next Fill.
    shade_ = nullptr;
    ++version_;
}

void Texture::SetPixel(int x, int y, const glm::vec4& c) {
    // Shade first, or a later Fill would wipe out this pixel.
    Fill();
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
    // In a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = ToByte(c.a);
}

glm::vec4 Texture::GetPixel(int x, int y) const {
    Fill();
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return glm::vec4(0.0f);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

std::shared_ptr<Texture> Texture::Icon(std::shared_ptr<const Model> model, int size) {
    auto t = std::make_shared<Texture>(size, size, std::vector<std::uint8_t>{});
    auto source = std::make_shared<IconSource>();
    source->model = std::move(model);
    t->icon = std::move(source);
    return t;
}

namespace {
std::vector<std::uint8_t> Shade(int width, int height, const std::function<glm::vec4(float, float)>& shade) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    std::uint8_t* p = out.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += 4) {
            // The half steps to the pixel's centre: a width of 4 gives u = 0.125, 0.375, 0.625 and
            // 0.875.
            const glm::vec4 c = shade((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                                      (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
            p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = ToByte(c.a);
        }
    return out;
}
}  // namespace

std::shared_ptr<Texture> Texture::Generate(int width, int height,
                                           const std::function<glm::vec4(float, float)>& shade) {
    return std::make_shared<Texture>(width, height, Shade(width, height, shade));
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, std::function<glm::vec4(float, float)> shade) {
    auto t = std::make_shared<Texture>(width, height, std::vector<std::uint8_t>{});
    t->shade_ = std::move(shade);
    return t;
}

void Texture::Fill() const {
    if (!shade_) return;
    // Emptied before shading, so a shade function that reads this texture does not start Fill
    // again.
    const auto shade = std::move(shade_);
    shade_ = nullptr;
    pixels_ = Shade(width_, height_, shade);
}

std::shared_ptr<Texture> Texture::Solid(const Color& c) {
    return Generate(1, 1, [&](float, float) { return glm::vec4(c.r, c.g, c.b, c.a); });
}

}  // namespace purr::platform
