// platform/ui — draws the shown widgets over the scene, styled as the game: cream cards, coral
// pill buttons with a lip, teal accents, brown text, big touch targets. Built on Dear ImGui's draw
// lists and font atlas (kept inside the toolkit); made only where a GL context is current.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace purr::platform {

class Engine;
class Renderer;

// What one Paint refused or found wrong; all zero on a sound frame.
struct UiPaintStats {
    int refusedWidgets = 0;      // widgets whose rectangle, clip or scale is not a number (not drawn)
    int nonFiniteVertices = 0;   // triangle corners that are not numbers, after drawing
    std::string firstRefused;    // the name of the first refused widget's object
};

// What the last Paint handed to the renderer: the driver's work for the widgets.
struct UiDrawCost {
    int vertices = 0;
    int triangles = 0;
    int commands = 0;      // draw calls
    double pixels = 0;     // target pixels blended, overlaps counted (triangle areas inside their clip)
};

class UiPainter {
public:
    // `pixelScale`: framebuffer pixels per window point, so that text stays sharp on dense screens.
    static std::unique_ptr<UiPainter> Create(Renderer& renderer, float pixelScale = 1.0f);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Draws every shown widget; `displaySize` in window points, `pixelSize` of the target.
    UiPaintStats Paint(Engine& engine, glm::vec2 displaySize, glm::ivec2 pixelSize);

    // Counted on demand from the last frame's lists (not during Paint).
    UiDrawCost LastCost() const;

    // Soft shadows come from the atlas once baked (the default), or always as their three layers:
    // what the baked ones are held to.
    void SetBakedShadows(bool on);

    bool HasLatinFont() const;
    bool HasJapaneseFont() const;

private:
    explicit UiPainter(Renderer& renderer);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace purr::platform
