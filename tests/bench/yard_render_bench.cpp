// The real furnished yard with 8 pets drawn at 1280 × 720 on the GL driver at hand (llvmpipe under
// xvfb-run), against a frame that only clears, measured in the same run: x_clear_frame is the
// frame's cost in clear-only frames. Arg 0 draws the scene alone, arg 1 the widgets on top too.
//   xvfb-run -a -s "-screen 0 1280x720x24" purrloft-bench --benchmark_filter=Yard
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

#include "BenchView.h"
#include "PlaySceneFixture.h"
#include "platform/input/Input.h"
#include "platform/render/GlContext.h"
#include "platform/ui/GameView.h"

namespace {

using namespace purr::platform;
using purr::bench::BenchView;
using purr::bench::CpuSeconds;
using purr::bench::PlayScene;
using purr::bench::PlaySceneSetup;

constexpr glm::ivec2 kPixels{1280, 720};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_RenderYard8(benchmark::State& state) {
    std::string why;
    GameView* view = BenchView(&why);
    if (!view) {
        state.SkipWithError(why.c_str());
        return;
    }
    const bool widgets = state.range(0) != 0;
    PlayScene scene(PlaySceneSetup{8, false, true});
    Engine& engine = scene.host->engine();
    Input::Of(engine).SetScreenSize(glm::vec2(kPixels));
    Renderer& r = view->renderer();
    r.BeginOffscreen(kPixels, 0);

    double clearCpu = 0;  // of all threads, the mean of both measures
    auto clearOnly = [&] {
        constexpr int kClears = 60;
        for (int i = 0; i < 5; ++i) r.Clear(Color{0.6f, 0.8f, 0.9f, 1}, kPixels), r.Finish();
        const auto start = std::chrono::steady_clock::now();
        const double all0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        for (int i = 0; i < kClears; ++i) {
            r.Clear(Color{0.6f, 0.8f, 0.9f, 1}, kPixels);
            r.Finish();
        }
        clearCpu += (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - all0) / kClears * 0.5;
        return Seconds(start) / kClears;
    };
    const double clearBefore = clearOnly();

    FrameStats stats;
    double drawing = 0, mainCpu = 0, allCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.host->Step();  // the pets move on between frames, as in the game
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double main0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), all0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        stats = widgets ? view->Draw(engine, glm::vec2(kPixels), kPixels) : r.DrawScene(engine, kPixels);
        r.Finish();
        mainCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0;
        allCpu += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - all0;
        drawing += Seconds(start);
    }
    const double clearSeconds = 0.5 * (clearBefore + clearOnly());
    r.EndOffscreen();
    const double perFrame = drawing / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
    state.counters["shadow_reused"] = stats.shadowReused;
    state.counters["triangles"] = stats.triangles;
    // CPU of this thread (the driver's vertex work and ours) and of all threads (its rasterizers too).
    const double frames = static_cast<double>(state.iterations());
    state.counters["ms_cpu_main"] = mainCpu / frames * 1e3;
    state.counters["ms_cpu_all"] = allCpu / frames * 1e3;
    state.counters["ms_cpu_all_clear"] = clearCpu * 1e3;
    state.counters["ms_clear_frame"] = clearSeconds * 1e3;
    state.counters["x_clear_frame"] = clearSeconds > 0 ? perFrame / clearSeconds : 0;
}
BENCHMARK(BM_RenderYard8)->ArgName("widgets")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
