// One frame of the headless play scene with 0, 8 and 64 pets living on their own (resting,
// walking, visiting each other). The per-pet cost is the difference to the empty scene divided
// by the pets, reported as us_per_pet.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "content/GameHost.h"
#include "platform/storage/Stores.h"
#include "platform/time/Clock.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethodCat.h"

namespace {

namespace fs = std::filesystem;

struct PlayScene {
    fs::path folder;
    purr::platform::ManualClock clock{purr::platform::DateTime::FromCivil(2026, 12, 22, 9, 0, 0), 0};
    std::unique_ptr<purr::GameHost> host;

    explicit PlayScene(int pets) {
        folder = fs::temp_directory_path() / ("purrloft-bench-" + std::to_string(pets) + "-" +
                                              std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::remove_all(folder);
        fs::create_directories(folder);
        host = std::make_unique<purr::GameHost>(clock, purr::GameOptions{folder, "en", 99});
        host->Boot();
        auto& store = purr::platform::Stores::Current();
        for (int i = 0; i < pets; ++i) {
            purr::SaveMethodCat::SaveName(i, "Pet" + std::to_string(i));
            purr::SaveMethodCat::SaveShape(i, i % 12);
            purr::SaveMethodCat::SaveExp(i, 1800 * (2 + i % 12));
            purr::SaveMethodCat::SaveStomach(i, 250);
            purr::SaveMethodCat::SaveEmotion(i, 250);
        }
        store.SetInt(purr::SaveKey::showedControls, 1);
        store.SetInt(purr::SaveKey::RateCount, -1);
        // With no pet at all the scene still opens as the play scene would.
        store.SetInt(purr::SaveKey::lastCatIndex, pets > 0 ? pets - 1 : 0);
        for (int i = 0; i < 600 && host->ActiveSceneName() != "PlayScene"; ++i) host->Step();
        host->Run(20.0);  // everyone settled into their own routines
    }
    ~PlayScene() {
        host.reset();
        fs::remove_all(folder);
    }
};

double FrameSeconds(PlayScene& scene, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) scene.host->Step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_PlaySceneFrame(benchmark::State& state) {
    const int pets = static_cast<int>(state.range(0));
    double base = 0;
    if (pets > 0) {  // one game at a time: the stores and the engine are the process's current ones
        PlayScene empty(0);
        base = FrameSeconds(empty, 300);
    }
    PlayScene scene(pets);
    for (auto _ : state) scene.host->Step();
    if (pets > 0) {
        const double perFrame = FrameSeconds(scene, 300);
        state.counters["us_per_pet"] = (perFrame - base) * 1e6 / pets;
        state.counters["us_empty_frame"] = base * 1e6;
    }
}
BENCHMARK(BM_PlaySceneFrame)->Arg(0)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
