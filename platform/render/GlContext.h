// platform/render — an OpenGL context without a visible window, for pictures drawn by programs
// that have none: the sim's shots, the GL tests, the benchmark, item icons made ahead of time.
//
// On a desktop (or under xvfb-run) it uses the display; without one it asks the driver for a
// context with no window system (mesa's EGL does this), and only when neither works does Shared
// return null and say why. A context made here lives until the program ends.
#pragma once

#include <string>

namespace purr::platform {

enum class GlApi { Desktop, Es };  // OpenGL 3.3 core, OpenGL ES 3.0

class GlContext {
public:
    // The program's one hidden context of this kind, made on first use and made current.
    static GlContext* Shared(GlApi api, std::string* error = nullptr);
    void MakeCurrent();
    GlApi Api() const { return api_; }

private:
    GlContext(GlApi api, void* window, void* context) : api_(api), window_(window), context_(context) {}
    GlApi api_;
    void* window_;
    void* context_;
};

// Runs `fn` with the leak checker looking away: the GL and display libraries keep what they
// allocate at start for the life of the program.
void WithoutLeakChecks(void (*fn)(void*), void* data);

}  // namespace purr::platform
