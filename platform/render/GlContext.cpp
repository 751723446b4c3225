#include "platform/render/GlContext.h"

#include <SDL.h>

#include <cstdlib>
#include <map>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define PURR_HAVE_LSAN 1
#endif

#ifdef PURR_HAVE_LSAN
// The desktop's message bus keeps a buffer for the life of the program once SDL has talked to it
// (for the screensaver, for sound); that is the system's, never ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace purr::platform {

void WithoutLeakChecks(void (*fn)(void*), void* data) {
#ifdef PURR_HAVE_LSAN
    __lsan_disable();
#endif
    fn(data);
#ifdef PURR_HAVE_LSAN
    __lsan_enable();
#endif
}

namespace {

struct Attempt {
    GlApi api;
    std::string error;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

void Open(void* data) {
    auto& a = *static_cast<Attempt*>(data);
    // Without a desktop, mesa draws through EGL with no window system at all, so pictures need no display.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        a.error = std::string("nothing to draw with (") + SDL_GetError() +
                  "); run on a desktop or under xvfb-run -a";
        return;
    }
    SDL_GL_ResetAttributes();
    if (a.api == GlApi::Es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    a.window = SDL_CreateWindow("purrloft-offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!a.window) {
        a.error = std::string("cannot open a hidden window for drawing: ") + SDL_GetError();
        return;
    }
    a.context = SDL_GL_CreateContext(a.window);
    if (!a.context) {
        a.error = std::string(a.api == GlApi::Es ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") +
                  SDL_GetError();
        SDL_DestroyWindow(a.window);
        a.window = nullptr;
    }
}

}  // namespace

GlContext* GlContext::Shared(GlApi api, std::string* error) {
    // Kept past the static destructors: the contexts serve until the very end.
    static auto& made = *new std::map<GlApi, GlContext*>;
    static auto& failed = *new std::map<GlApi, std::string>;
    if (auto it = made.find(api); it != made.end()) {
        it->second->MakeCurrent();
        return it->second;
    }
    if (auto it = failed.find(api); it != failed.end()) {
        if (error) *error = it->second;
        return nullptr;
    }
    Attempt a{api, {}, nullptr, nullptr};
    WithoutLeakChecks(Open, &a);
    if (!a.context) {
        failed[api] = a.error;
        if (error) *error = a.error;
        return nullptr;
    }
    auto* c = new GlContext(api, a.window, a.context);  // lives as long as the program
    made[api] = c;
    c->MakeCurrent();
    return c;
}

void GlContext::MakeCurrent() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
}

}  // namespace purr::platform
