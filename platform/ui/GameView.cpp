#include "platform/ui/GameView.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/ui/UiPainter.h"

namespace purr::platform {

GameView::~GameView() = default;

std::unique_ptr<GameView> GameView::Create(float pixelScale, std::string* error) {
    std::unique_ptr<GameView> v(new GameView());
    v->renderer_ = Renderer::Create(error);
    if (!v->renderer_) return nullptr;
    v->painter_ = UiPainter::Create(*v->renderer_, pixelScale);
    return v;
}

FrameStats GameView::Draw(Engine& engine, glm::vec2 displaySize, glm::ivec2 pixelSize) {
    const FrameStats stats = renderer_->DrawScene(engine, pixelSize);
    painter_->Paint(engine, displaySize, pixelSize);
    return stats;
}

bool CaptureScreenshot(Engine& engine, const std::string& path, std::string* error) {
    // One offscreen view for the life of the program: shots in a row reuse its fonts and buffers.
    // Never freed, so no GL call runs while the program is being torn down.
    static GameView* view = nullptr;
    if (!GlContext::Shared(GlApi::Desktop, error)) return false;
    if (!view) {
        view = GameView::Create(1.0f, error).release();
        if (!view) return false;
    }
    const glm::vec2 screen = ScreenSize(engine);
    const glm::ivec2 pixels(static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)));
    Renderer& r = view->renderer();
    if (!r.BeginOffscreen(pixels, 4)) {
        if (error) *error = "the driver cannot draw offscreen";
        return false;
    }
    view->Draw(engine, screen, pixels);
    const auto rgba = r.ReadPixels(pixels);
    r.EndOffscreen();
    if (!WritePng(path, pixels.x, pixels.y, rgba)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace purr::platform
