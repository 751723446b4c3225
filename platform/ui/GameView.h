// platform/ui — one picture of the game: the scene through its cameras, then the widgets on top.
// The window draws one every frame; the sim's shot step and the tests draw one offscreen.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Renderer.h"

namespace purr::platform {

class Engine;
class UiPainter;

class GameView {
public:
    // Needs a current GL context; null with the reason when drawing cannot start.
    static std::unique_ptr<GameView> Create(float pixelScale, std::string* error);
    ~GameView();

    // Draws the engine's active scene and its widgets into the current target.
    FrameStats Draw(Engine& engine, glm::vec2 displaySize, glm::ivec2 pixelSize);
    Renderer& renderer() { return *renderer_; }
    UiPainter& painter() { return *painter_; }

private:
    GameView() = default;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UiPainter> painter_;
};

// Draws the engine's current frame at the game's screen size offscreen and writes it as a PNG.
// Needs a display (xvfb-run will do) or mesa's EGL; false with the reason in `error` otherwise.
bool CaptureScreenshot(Engine& engine, const std::string& path, std::string* error);

// Draws the engine's current frame offscreen, as the window would, and checks it: the driver's
// error flags, 3D objects or cameras whose place is not a number, widgets with such rectangles
// and widget triangles with such corners. Returns what went wrong (empty when the frame is
// sound); `error` gets the reason when nothing can be drawn at all (then it returns false).
// `pixelScale` below 1 draws a smaller picture of the same layout, which is quicker.
bool DrawFrameChecked(Engine& engine, float pixelScale, std::string& problems, std::string* error);

}  // namespace purr::platform
