// The play screen's widgets alone, painted over a cleared 1280 × 720 frame of the furnished yard
// with 8 pets (the scene is laid out, not drawn), the same frame each time: what the widgets cost
// the driver without the scene's noise, and how much work they hand it.
//   xvfb-run -a -s "-screen 0 1280x720x24" purrloft-bench --benchmark_filter=PaintWidgets
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

#include "BenchView.h"
#include "PlaySceneFixture.h"
#include "platform/input/Input.h"
#include "platform/render/GlContext.h"
#include "platform/ui/GameView.h"
#include "platform/ui/UiPainter.h"

namespace {

using namespace purr::platform;
using purr::bench::BenchView;
using purr::bench::CpuSeconds;
using purr::bench::PlayScene;
using purr::bench::PlaySceneSetup;

constexpr glm::ivec2 kPixels{1280, 720};

// Arg 0: paint only (what the painter costs on this thread, no GL wait); arg 1: paint and finish.
void BM_PaintWidgets(benchmark::State& state) {
    std::string why;
    GameView* view = BenchView(&why);
    if (!view) {
        state.SkipWithError(why.c_str());
        return;
    }
    const bool finish = state.range(0) != 0;
    PlayScene scene(PlaySceneSetup{8, false, true});
    Engine& engine = scene.host->engine();
    Input::Of(engine).SetScreenSize(glm::vec2(kPixels));
    Renderer& r = view->renderer();
    r.BeginOffscreen(kPixels, 0);
    // A still widget's shadow is baked into the atlas on its third frame, as in the game: measure after.
    for (int i = 0; i < 3; ++i) view->painter().Paint(engine, glm::vec2(kPixels), kPixels);
    double mainCpu = 0, allCpu = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        r.Clear(Color{0.6f, 0.8f, 0.9f, 1}, kPixels);
        r.Finish();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double main0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), all0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        view->painter().Paint(engine, glm::vec2(kPixels), kPixels);
        if (finish) r.Finish();
        mainCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0;
        allCpu += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - all0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const UiDrawCost cost = view->painter().LastCost();
    r.EndOffscreen();
    const double frames = static_cast<double>(state.iterations());
    state.counters["ms_wall"] = wall / frames * 1e3;
    state.counters["ms_cpu_main"] = mainCpu / frames * 1e3;
    state.counters["ms_cpu_all"] = allCpu / frames * 1e3;
    state.counters["vertices"] = cost.vertices;
    state.counters["triangles"] = cost.triangles;
    state.counters["commands"] = cost.commands;
    state.counters["kpixels"] = cost.pixels * 1e-3;
}
BENCHMARK(BM_PaintWidgets)->ArgName("finish")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
