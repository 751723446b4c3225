// content — "RenderTest": a scene that shows what the renderer and the widgets can do (lit models
// with shadows on a lawn, sky, particles, every kind of widget, icons drawn from models). Opened
// from the sim ({"load": "RenderTest"}) to look at the drawing; the game never goes there.
#pragma once

#include "platform/scene/Scene.h"

namespace purr {

inline constexpr const char* kRenderTestScene = "RenderTest";

void RegisterRenderTestScene(platform::SceneManager& scenes);

}  // namespace purr
