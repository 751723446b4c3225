// platform/render — how a surface looks: colour, an optional texture, lit or not, opaque or see-through.
//
// Materials are shared and may change at run time (a repainted toy, a glowing pet): every renderer
// that holds the same material changes with it, and the renderer batches draws by material.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/Texture.h"
#include "platform/storage/Value.h"

namespace purr::platform {

enum class BlendMode {
    Opaque,       // writes depth, drawn first
    Transparent,  // alpha blended, drawn after the opaque ones, far to near
    Additive,     // glows: light added on top
};

class Material {
public:
    Material();
    explicit Material(Color color, BlendMode blend = BlendMode::Opaque);
    Material(const Material& other);
    Material& operator=(const Material&) = default;

    std::string name;
    Color color{1, 1, 1, 1};
    TextureRef texture;  // multiplied with the colour; none: white
    BlendMode blend = BlendMode::Opaque;
    bool lit = true;            // false: the colour as is, for signs, glows and UI-like things
    float gloss = 0.15f;        // 0 matte .. 1 shiny (the jelly look)
    bool doubleSided = false;   // draws the back faces too (leaves, flat cards)
    bool receiveFog = true;

    std::uint64_t Id() const { return id_; }

private:
    std::uint64_t id_;
};

using MaterialRef = std::shared_ptr<Material>;

inline MaterialRef MakeMaterial(Color color, BlendMode blend = BlendMode::Opaque) {
    return std::make_shared<Material>(color, blend);
}

// "#RRGGBB" or "#RRGGBBAA" (the '#' may be left out); the fallback when the text is no colour.
Color ColorFromHex(std::string_view hex, Color fallback = Color{1, 1, 1, 1});
bool TryParseHexColor(std::string_view hex, Color& out);

}  // namespace purr::platform
