// platform/render — pictures as plain data (RGBA, 8 bits a channel, rows top down), made in code
// or drawn from a model the first time the renderer needs them (item icons).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/storage/Value.h"

namespace purr::platform {

struct Model;

// How an icon is drawn: the model framed by a camera looking from `viewDirection` towards it.
struct IconSource {
    std::shared_ptr<const Model> model;
    // Or how to make it, for pictures that may never be shown (most of the shop's): the model is
    // made when the picture is drawn and let go after, so it holds no meshes in between.
    std::function<std::shared_ptr<const Model>()> make;
    std::shared_ptr<const Model> ModelToDraw() const { return model ? model : make ? make() : nullptr; }
    glm::vec3 viewDirection{-0.6f, -0.45f, 1.0f};  // from the camera to the model: a three-quarter view from above
    Color background{0, 0, 0, 0};
    float padding = 0.08f;  // share of the picture left free around the model
};

class Texture {
public:
    Texture(int width, int height);
    Texture(int width, int height, std::vector<std::uint8_t> rgba);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Empty for an icon that has not been drawn on the CPU side (its pixels live on the GPU).
    std::vector<std::uint8_t>& Pixels() {
        Fill();
        return pixels_;
    }
    const std::vector<std::uint8_t>& Pixels() const {
        Fill();
        return pixels_;
    }
    void SetPixel(int x, int y, const glm::vec4& rgba);
    glm::vec4 GetPixel(int x, int y) const;
    // Call after editing the pixels of a texture that has been drawn.
    void MarkChanged() { ++version_; }
    // New pixels at a new size, kept under the same id: the renderer swaps its copy for the new
    // one at once (a new texture would leave the old copy on the GPU until it is forgotten).
    void Replace(int width, int height, std::vector<std::uint8_t> rgba);

    bool smooth = true;   // linear filtering; false for crisp pixel art
    bool repeat = false;  // wrap instead of clamp
    // The renderer never forgets its copy, however long the picture goes unused: for one that lets
    // its CPU pixels go once drawn (the font atlas), whose GPU copy is then the only one.
    bool keepOnGpu = false;

    // An icon: drawn by the renderer from the model on first use.
    std::shared_ptr<const IconSource> icon;
    static std::shared_ptr<Texture> Icon(std::shared_ptr<const Model> model, int size = 256);

    // A texture filled by `shade(u, v)` (u, v in 0..1 at pixel centres), for procedural pictures.
    static std::shared_ptr<Texture> Generate(int width, int height,
                                             const std::function<glm::vec4(float u, float v)>& shade);
    // The same, shaded the first time its pixels are asked for: a catalogue of pictures that are
    // mostly never shown (the coats) holds no pixels for them. `shade` must outlive the texture's
    // first use; not for use from more than one thread.
    static std::shared_ptr<Texture> Deferred(int width, int height, std::function<glm::vec4(float u, float v)> shade);
    static std::shared_ptr<Texture> Solid(const Color& color);

    std::uint64_t Id() const { return id_; }
    std::uint64_t Version() const { return version_; }

private:
    void Fill() const;
    int width_, height_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::function<glm::vec4(float, float)> shade_;  // set until a deferred texture is shaded
    std::uint64_t id_;
    std::uint64_t version_ = 0;
};

using TextureRef = std::shared_ptr<const Texture>;

}  // namespace purr::platform
