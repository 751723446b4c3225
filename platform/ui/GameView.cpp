/*
 * Draws a frame as the 3D scene with the UI painted over it. Screenshots and checked frames share
 * one lasting offscreen view, so each sets the shadow map size it needs before drawing between
 * BeginOffscreen and EndOffscreen. A checked frame also collects GL errors and counts of
 * non-finite geometry as text.
 */
#include "platform/ui/GameView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/ui/UiPainter.h"

namespace purr::platform {

GameView::~GameView() = default;

std::unique_ptr<GameView> GameView::Create(float pixelScale, std::string* error) {
    std::unique_ptr<GameView> v(new GameView());
    v->renderer_ = Renderer::Create(error);
    // The painter is built on the renderer, so without one there is no view.
    if (!v->renderer_) return nullptr;
    v->painter_ = UiPainter::Create(*v->renderer_, pixelScale);
    return v;
}

FrameStats GameView::Draw(Engine& engine, glm::vec2 displaySize, glm::ivec2 pixelSize) {
    // The scene goes first so that the UI lands on top. The returned stats cover the scene only.
    const FrameStats stats = renderer_->DrawScene(engine, pixelSize);
    painter_->Paint(engine, displaySize, pixelSize);
    return stats;
}

namespace {
// One offscreen view for the life of the program: shots and checked frames reuse its fonts and
// buffers. Never freed, so no GL call runs while the program is being torn down.
GameView* OffscreenView(std::string* error) {
    static GameView* view = nullptr;
    if (!GlContext::Shared(GlApi::Desktop, error)) return nullptr;
    // A failed Create leaves the pointer null, so the next call tries again.
    if (!view) view = GameView::Create(1.0f, error).release();
    return view;
}

std::string GlErrorName(unsigned e) {
    switch (e) {
        case 0x0500: return "GL_INVALID_ENUM";
        case 0x0501: return "GL_INVALID_VALUE";
        case 0x0502: return "GL_INVALID_OPERATION";
        case 0x0505: return "GL_OUT_OF_MEMORY";
        case 0x0506: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        // Other codes are shown in hex, such as "0x0503".
        default: {
            char buf[16];
            std::snprintf(buf, sizeof buf, "0x%04X", e);
            return buf;
        }
    }
}
}  // namespace

// The result says whether the frame could be drawn, not whether it was faultless: true may come
// with a non-empty problems text, while false puts its reason in error.
bool DrawFrameChecked(Engine& engine, float pixelScale, std::string& problems, std::string* error) {
    problems.clear();
    GameView* view = OffscreenView(error);
    if (!view) return false;
    Renderer& r = view->renderer();
    r.TakeErrors();  // whatever an earlier user of the context left behind is not this frame's
    const glm::vec2 screen = ScreenSize(engine);
    // A 1080 x 1920 screen at 0.25 is drawn at 270 x 480. The lower bound of 1 below keeps a tiny
    // screen from rounding to no pixels.
    const float k = std::clamp(pixelScale, 0.1f, 1.0f);
    const glm::ivec2 pixels(std::max(1, static_cast<int>(std::lround(screen.x * k))),
                            std::max(1, static_cast<int>(std::lround(screen.y * k))));
    // A coarse shadow map: the same passes and calls, a fraction of the software rasterizer's work.
    r.SetShadowMapSize(512);
    if (!r.BeginOffscreen(pixels, 1)) {
        if (error) *error = "the driver cannot draw offscreen";
        return false;
    }
    const FrameStats scene = r.DrawScene(engine, pixels);
    // The UI still gets the full screen size and only the pixel count shrinks, so widgets are
    // handled at their normal coordinates.
    const UiPaintStats ui = view->painter().Paint(engine, screen, pixels);
    r.EndOffscreen();
    auto add = [&](const std::string& what) { problems += (problems.empty() ? "" : "; ") + what; };
    // Read after EndOffscreen, so errors raised by closing the pass are reported too.
    for (unsigned e : r.TakeErrors()) add(GlErrorName(e));
    if (scene.nonFinite > 0) add(std::to_string(scene.nonFinite) + " 3D objects or cameras at a place that is not a number");
    if (ui.refusedWidgets > 0)
        add(std::to_string(ui.refusedWidgets) + " widgets with a rectangle that is not a number (first \"" +
            ui.firstRefused + "\")");
    if (ui.nonFiniteVertices > 0) add(std::to_string(ui.nonFiniteVertices) + " widget triangle corners that are not numbers");
    return true;
}

bool CaptureScreenshot(Engine& engine, const std::string& path, std::string* error) {
    GameView* view = OffscreenView(error);
    if (!view) return false;
    const glm::vec2 screen = ScreenSize(engine);
    const glm::ivec2 pixels(static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)));
    Renderer& r = view->renderer();
    // Set on each shot, because a checked frame may have left the shared renderer at 512.
    r.SetShadowMapSize(2048);
    if (!r.BeginOffscreen(pixels, 4)) {
        if (error) *error = "the driver cannot draw offscreen";
        return false;
    }
    view->Draw(engine, screen, pixels);
    // The pixels have to be fetched while the offscreen pass is still open.
    const auto rgba = r.ReadPixels(pixels);
    r.EndOffscreen();
    // A failed write is reported with its path, after the offscreen pass has already been closed.
    if (!WritePng(path, pixels.x, pixels.y, rgba)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace purr::platform
