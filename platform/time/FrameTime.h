// platform/time — the time of the frame loop. Components read it; only the engine writes it.
#pragma once

#include <cstdint>

namespace purr::platform {

struct FrameTime {
    float deltaTime = 0;          // scaled seconds of this frame
    float unscaledDeltaTime = 0;  // real seconds of this frame
    double time = 0;              // scaled seconds since start
    double unscaledTime = 0;      // real seconds since start
    float timeScale = 1;
    std::uint64_t frameCount = 0;
    int targetFrameRate = -1;     // -1: the platform's default
};

}  // namespace purr::platform
