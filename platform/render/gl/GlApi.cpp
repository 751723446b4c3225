/*
 * Defines the OpenGL function pointers and fills them from the current context through SDL, noting
 * whether that context is OpenGL ES.
 */
#include "platform/render/gl/GlApi.h"

#include <SDL.h>

#include <cstring>

namespace purr::platform::gl {

#define PURR_GL_DEFINE(type, name) type name = nullptr;
PURR_GL_FUNCTIONS(PURR_GL_DEFINE)
#undef PURR_GL_DEFINE

namespace {
bool g_es = false;
}

bool Load(std::string* error) {
    bool ok = true;
// The loop goes on after a miss, but only the first missing name is reported.
#define PURR_GL_LOAD(type, name)                                                      \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));                      \
    if (!name && ok) {                                                                \
        ok = false;                                                                   \
        if (error) *error = std::string("the OpenGL driver lacks ") + #name;          \
    }
    PURR_GL_FUNCTIONS(PURR_GL_LOAD)
#undef PURR_GL_LOAD
    if (!ok) return false;
    // Called only once the pointers are known to be filled.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        if (error) *error = "no current OpenGL context";
        return false;
    }
    // ES version strings start with these nine characters; desktop ones start with the number.
    g_es = std::strncmp(version, "OpenGL ES", 9) == 0;
    return true;
}

bool IsEs() { return g_es; }

}  // namespace purr::platform::gl
