// platform/render — draws an engine's scene with OpenGL 3.3 core or OpenGL ES 3.0.
//
// Made only where a GL context is current (the window, the sim's offscreen shots, the GL tests
// and benchmark); everything it draws is plain data of the components, so the headless programs
// never make one. Per camera, in rising depth: clear, opaque meshes (batched by material),
// sky, blob shadows, see-through meshes far to near, particles. The widgets come on top (DrawUi).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"
#include "platform/storage/Value.h"

namespace purr::platform {

class Engine;

struct FrameStats {
    int drawCalls = 0;        // of the cameras' passes
    int shadowDrawCalls = 0;  // of the shadow map
    int shadowReused = 0;     // 1 when the still casters' depth was kept from an earlier frame
    int triangles = 0;
    int batches = 0;          // draws that merged renderers of one material
    int nonFinite = 0;        // renderers and cameras left out because their place is not a number
};

// The widgets' triangles, laid out as Dear ImGui writes them (the toolkit hands its lists over as is).
struct UiVertex {
    glm::vec2 position;  // window points
    glm::vec2 uv;
    std::uint32_t color;  // RGBA bytes, red in the lowest
};
struct UiCommand {
    std::uintptr_t texture = 0;  // from UiTexture
    glm::vec4 clip{0.0f};        // x1, y1, x2, y2 in window points
    std::uint32_t indexOffset = 0, indexCount = 0, vertexOffset = 0;
};
struct UiDrawList {
    const UiVertex* vertices = nullptr;
    int vertexCount = 0;
    const std::uint16_t* indices = nullptr;
    int indexCount = 0;
    std::vector<UiCommand> commands;
};

class Renderer {
public:
    // Needs a current context; null, with the reason in `error`, when it cannot start.
    static std::unique_ptr<Renderer> Create(std::string* error = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool IsGles() const;
    std::string Description() const;  // driver and version, for the log

    // Merging the opaque renderers of one material into one draw (on by default).
    void SetBatching(bool on);
    bool Batching() const;

    // Draws every enabled camera of the engine into the current target of `pixelSize` pixels.
    FrameStats DrawScene(Engine& engine, glm::ivec2 pixelSize);
    void Clear(const Color& color, glm::ivec2 pixelSize);
    // Widget triangles over the scene; `displaySize` in window points, `pixelSize` of the target.
    void DrawUi(const std::vector<UiDrawList>& lists, glm::vec2 displaySize, glm::ivec2 pixelSize);
    // The GPU copy of a picture for UiCommand::texture, uploaded (or, for an icon, drawn) on first
    // use; 0 when the picture cannot be had.
    std::uintptr_t UiTexture(const Texture& texture);

    // Draws into an offscreen picture of `size` (smoothed edges with `samples` > 1) until EndOffscreen.
    bool BeginOffscreen(glm::ivec2 size, int samples = 4);
    void EndOffscreen();
    // RGBA, rows top down: of the offscreen picture while one is bound, else of the window's back buffer.
    std::vector<std::uint8_t> ReadPixels(glm::ivec2 size);
    // Waits until the GPU is done (benchmarks).
    void Finish();
    // Sides of the sun's shadow map in texels (2048 unless made smaller; checked test frames use less).
    void SetShadowMapSize(int size);
    // The driver's error flags raised since the last call (GL_INVALID_OPERATION …), cleared by reading.
    std::vector<unsigned> TakeErrors();

private:
    Renderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Writes RGBA pixels (rows top down) as a PNG; the alpha is kept only when `keepAlpha`.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              bool keepAlpha = false);

}  // namespace purr::platform
