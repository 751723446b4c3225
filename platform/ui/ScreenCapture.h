// platform/ui — the game asking for a picture of its screen in a file (to share it). The window
// writes the next frame it draws; without a window the frame is drawn offscreen at the end of the
// frame (which needs a display or EGL). Either way `done` hears whether the file was written.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace purr::platform {

class Engine;

class ScreenCapture {
public:
    explicit ScreenCapture(Engine& engine);
    static ScreenCapture& Of(Engine& engine);

    void Request(std::string path, std::function<void(bool written)> done = nullptr);
    bool Pending() const { return !requests_.empty(); }

    // The window: writes the pending requests from the frame it has just drawn, with `write`
    // putting that frame into a PNG at a path. While set, the offscreen way is not used.
    using FrameWriter = std::function<bool(const std::string& path)>;
    void SetWindowAttached(bool attached) { windowAttached_ = attached; }
    void Fulfil(const FrameWriter& write);

private:
    struct Pending_ {
        std::string path;
        std::function<void(bool)> done;
    };
    void EndOfFrame();

    Engine& engine_;
    std::vector<Pending_> requests_;
    bool windowAttached_ = false;
};

}  // namespace purr::platform
