// platform/ui — a script's finger on a slider: it presses the slider's track where `value` lies
// and lets go, through the same pointer path as the window's mouse, so whatever covers the slider
// takes the press instead, as it would from a player.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace purr::platform {

class Engine;

// "" when done, else why not (no such shown slider, not interactable). `step` runs one frame.
std::string SlideTo(Engine& engine, std::string_view sliderName, float value, const std::function<void()>& step);

}  // namespace purr::platform
