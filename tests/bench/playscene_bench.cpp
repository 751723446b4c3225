// One frame of the headless play scene with 1, 8, 32 and 64 pets living on their own, well fed
// (resting, walking, visiting each other) or hungry (all of them coming to the player to beg),
// next to the same scene with no pet at all. Counters: pct_of_60hz (the frame's share of a
// 16.7 ms frame), us_per_pet (above the empty scene, per pet) and us_empty_frame, all in the
// thread's CPU time (the shared machines these run on lend the wall clock to others);
// pct_of_60hz_wall is the same by the wall clock; us_physics is the part of it spent in the fixed
// physics steps (navigation's pre-step, which runs in the same slot, left out).
//
// BM_DecayStepFrame: the frame in which the once-a-minute decay step runs, against the median
// frame of the same scene (x_median_frame).
//   purrloft-bench --benchmark_filter='PlayScene|DecayStep'

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "PlaySceneFixture.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"

namespace {

using purr::bench::PlayScene;
using purr::bench::PlaySceneSetup;

constexpr double kFrame60 = 1.0 / 60.0;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double EmptyFrameSeconds() {
    static double seconds = -1;
    if (seconds < 0) {  // one game at a time: the stores and the engine are the process's current ones
        PlayScene empty(PlaySceneSetup{0, false, false});
        empty.FrameSeconds(60);
        const double start = ThreadSeconds();
        empty.FrameSeconds(300);
        seconds = (ThreadSeconds() - start) / 300;
    }
    return seconds;
}

void BM_PlaySceneFrame(benchmark::State& state) {
    const int pets = static_cast<int>(state.range(0));
    const bool hungry = state.range(1) != 0;
    const double base = EmptyFrameSeconds();
    PlayScene scene(PlaySceneSetup{pets, hungry, false});
    // The fixed steps, timed from the end of the last pre-step to the end of the slot.
    purr::platform::Engine& engine = scene.host->engine();
    purr::platform::PhysicsWorld& physics = engine.Service<purr::platform::PhysicsWorld>();
    double physicsSeconds = 0, stepsStart = 0;
    const int mark = physics.AddPreStep([&](float) { stepsStart = ThreadSeconds(); });
    engine.SetPhysicsStep([&](float dt) {
        stepsStart = ThreadSeconds();
        physics.Simulate(dt);
        physicsSeconds += ThreadSeconds() - stepsStart;
    });
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadSeconds();
    for (auto _ : state) scene.host->Step();
    const double frames = static_cast<double>(state.iterations());
    const double perFrame = (ThreadSeconds() - cpuStart) / frames;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
    state.counters["pct_of_60hz"] = perFrame / kFrame60 * 100.0;
    state.counters["pct_of_60hz_wall"] = wall / kFrame60 * 100.0;
    state.counters["us_empty_frame"] = base * 1e6;
    state.counters["us_physics"] = physicsSeconds * 1e6 / frames;
    physics.RemovePreStep(mark);
    if (pets > 0) state.counters["us_per_pet"] = (perFrame - base) * 1e6 / pets;
}
BENCHMARK(BM_PlaySceneFrame)
    ->ArgNames({"pets", "hungry"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({8, 0})
    ->Args({8, 1})
    ->Args({32, 0})
    ->Args({32, 1})
    ->Args({64, 0})
    ->Args({64, 1})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_DecayStepFrame(benchmark::State& state) {
    const int pets = static_cast<int>(state.range(0));
    PlayScene scene(PlaySceneSetup{pets, false, false});
    std::vector<double> frames, spikes;
    for (auto _ : state) {
        // Wall time: the durable commits wait for the disk, which CPU time would not show.
        for (int i = 0; i < 30; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            scene.host->Step();
            frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        // A frame in which a whole minute has passed on the wall clock: one decay step for every pet.
        const auto t0 = std::chrono::steady_clock::now();
        scene.host->Frame(static_cast<float>(kFrame60), 60.0);
        spikes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    const double median = Median(frames), spike = Median(spikes);
    state.counters["us_median_frame"] = median * 1e6;
    state.counters["us_decay_frame"] = spike * 1e6;
    state.counters["x_median_frame"] = spike / median;
}
BENCHMARK(BM_DecayStepFrame)->Arg(8)->Arg(64)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
