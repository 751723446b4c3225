// The gauges' catch-up for one pet after a year away, next to stepping the same year minute by
// minute, at a level without skipped steps (5) and a grown-up one (15) whose steps are drawn.
// BM_DecayCatchUp also times the minute loop itself and reports how many times faster it is
// (x_minute_loop), so one run gives the ratio on the same machine.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "core/TransMethod.h"
#include "pet/CatParameter.h"
#include "pet/TimeManager.h"
#include "platform/scene/Engine.h"
#include "platform/time/Clock.h"

namespace {

using purr::CatParameter;
using purr::TimeManager;

constexpr std::int64_t kYearOfMinutes = 365LL * 24 * 60;

struct OnePet {
    purr::platform::ManualClock clock;
    purr::platform::Engine engine{clock, 7};
    CatParameter& cp = engine.CreateGameObject("CatHolder").AddComponent<CatParameter>();

    explicit OnePet(int level) { cp.level = level; }
    void Fill() { cp.stomachLevel = cp.emotionLevel = 300; }
    void MinuteByMinute() {
        for (std::int64_t m = 0; m < kYearOfMinutes; ++m) TimeManager::DecreParamByLevel(cp);
    }
};

void BM_DecayCatchUp(benchmark::State& state) {
    OnePet pet(static_cast<int>(state.range(0)));
    constexpr int kLoopRuns = 5;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLoopRuns; ++i) {
        pet.Fill();
        pet.MinuteByMinute();
        benchmark::DoNotOptimize(pet.cp.stomachLevel);
    }
    const double loopSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kLoopRuns;

    const auto timed = std::chrono::steady_clock::now();
    for (auto _ : state) {
        pet.Fill();
        TimeManager::DecreParamByLevel(pet.cp, kYearOfMinutes);
        benchmark::DoNotOptimize(pet.cp.stomachLevel);
    }
    const double catchUpSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - timed).count() /
        static_cast<double>(state.iterations());
    state.counters["minute_loop_ms"] = loopSeconds * 1e3;
    state.counters["x_minute_loop"] = catchUpSeconds > 0 ? loopSeconds / catchUpSeconds : 0;
}
BENCHMARK(BM_DecayCatchUp)->Arg(5)->Arg(15);

void BM_DecayMinuteByMinute(benchmark::State& state) {
    OnePet pet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pet.Fill();
        pet.MinuteByMinute();
        benchmark::DoNotOptimize(pet.cp.stomachLevel);
    }
    state.SetItemsProcessed(state.iterations() * kYearOfMinutes);
}
BENCHMARK(BM_DecayMinuteByMinute)->Arg(5)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace
