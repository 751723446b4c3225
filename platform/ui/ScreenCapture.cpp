/*
 * Queues picture requests and answers them either when the window calls Fulfil with its own writer
 * or, with no window attached, at the end of the frame through CaptureScreenshot.
 */
#include "platform/ui/ScreenCapture.h"

#include "platform/diag/EventLog.h"
#include "platform/diag/Log.h"
#include "platform/scene/Engine.h"
#include "platform/ui/GameView.h"

namespace purr::platform {

ScreenCapture::ScreenCapture(Engine& engine) : engine_(engine) {
    engine.AddEndOfFrame([this] { EndOfFrame(); });
}

ScreenCapture& ScreenCapture::Of(Engine& engine) { return engine.Service<ScreenCapture>(); }

void ScreenCapture::Request(std::string path, std::function<void(bool)> done) {
    requests_.push_back({std::move(path), std::move(done)});
}

void ScreenCapture::Fulfil(const FrameWriter& write) {
    // The queue is emptied before any callback runs, so a done that calls Request adds to the next
    // round and does not disturb this loop.
    auto requests = std::move(requests_);
    requests_.clear();
    for (auto& r : requests) {
        const bool ok = write(r.path);
        EventLog::Record("capture", ok ? r.path : "failed " + r.path);
        if (r.done) r.done(ok);
    }
}

void ScreenCapture::EndOfFrame() {
    if (windowAttached_ || requests_.empty()) return;
    Fulfil([this](const std::string& path) {
        std::string why;
        if (CaptureScreenshot(engine_, path, &why)) return true;
        LogLine("capture", why);
        return false;
    });
}

}  // namespace purr::platform
