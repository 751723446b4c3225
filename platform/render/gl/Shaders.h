// platform/render (inside) — the renderer's shaders. Each is one body written in the common
// ground of GLSL 3.30 and GLSL ES 3.00; only the first lines (version, precision) differ.
#pragma once

#include <string>

namespace purr::platform::gl {

struct ShaderPair {
    const char* name;
    const char* vertex;
    const char* fragment;
};

// Lit meshes: sun with shadow map, ambient, gloss, fog.
extern const ShaderPair kLitShader;
// Depth only, for the shadow map.
extern const ShaderPair kShadowShader;
// The sky: a full-screen triangle with the gradient, sun glow, clouds and stars.
extern const ShaderPair kSkyShader;
// Camera-facing sprites and blob shadows: textured, coloured, fogged, unlit.
extern const ShaderPair kSpriteShader;
// The widgets: 2D triangles in window points.
extern const ShaderPair kUiShader;

// The full source of one stage for desktop GL (3.30 core) or GLES (3.00).
std::string StageSource(const char* body, bool fragment, bool es);

}  // namespace purr::platform::gl
