// What the drawn benchmarks share: one offscreen view and the CPU clocks they read.
#pragma once

#include <ctime>
#include <string>

#include "platform/render/GlContext.h"
#include "platform/ui/GameView.h"

namespace purr::bench {

// Made once and never freed, as the sim's shots do, so no GL call runs at teardown.
inline platform::GameView* BenchView(std::string* why) {
    static platform::GameView* view = nullptr;
    if (!view && platform::GlContext::Shared(platform::GlApi::Desktop, why))
        view = platform::GameView::Create(1.0f, why).release();
    return view;
}

inline double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace purr::bench
