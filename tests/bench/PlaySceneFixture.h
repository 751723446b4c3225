// A play scene of a real game for the benchmarks: `pets` pets living on their own (well fed, or
// with empty gauges so that they come and beg), optionally the yard furnished on every slot, all
// settled into their routines. With no pets it is a play scene with truly none.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "content/GameHost.h"
#include "platform/storage/Stores.h"
#include "platform/time/Clock.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr::bench {

namespace fs = std::filesystem;

struct PlaySceneSetup {
    int pets = 8;
    bool hungry = false;
    bool furnished = false;
};

struct PlayScene {
    fs::path folder;
    platform::ManualClock clock{platform::DateTime::FromCivil(2026, 12, 22, 9, 0, 0), 0};
    std::unique_ptr<GameHost> host;

    explicit PlayScene(PlaySceneSetup s) {
        folder = fs::temp_directory_path() / ("purrloft-bench-" + std::to_string(s.pets) + "-" +
                                              std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::remove_all(folder);
        fs::create_directories(folder);
        host = std::make_unique<GameHost>(clock, GameOptions{folder, "en", 99});
        host->Boot();
        auto& store = platform::Stores::Current();
        const int gauge = s.hungry ? 0 : 250;
        for (int i = 0; i < s.pets; ++i) {
            SaveMethodCat::SaveName(i, "Pet" + std::to_string(i));
            SaveMethodCat::SaveShape(i, i % 12);
            SaveMethodCat::SaveExp(i, 1800 * (2 + i % 12));
            SaveMethodCat::SaveStomach(i, gauge);
            SaveMethodCat::SaveEmotion(i, gauge);
        }
        store.SetInt(SaveKey::showedControls, 1);
        store.SetInt(SaveKey::RateCount, -1);
        store.SetInt(SaveKey::lastCatIndex, s.pets > 0 ? s.pets - 1 : 0);
        for (int i = 0; i < 600 && host->ActiveSceneName() != "PlayScene"; ++i) host->Step();
        if (s.furnished) {
            for (int slot = 0; slot < 16; ++slot) SaveMethod::Save_FixedSlot(slot, {slot % 19, (slot * 90) % 360});
            store.Save(SaveMethod::GetAssignFileName(), SaveKey::unfixed, std::vector<std::int32_t>{0, 1, 2, 3});
            // Owned too: the stage leaves out any piece the player has not bought.
            for (int id = 0; id < 19; ++id) SaveMethod::Save_HaveFixed(id);
            for (int id = 0; id < 4; ++id) SaveMethod::Save_HaveUnfixed(id);
        }
        if (s.pets == 0) store.SetInt(SaveKey::lastCatIndex, -1);  // the spawner then makes none
        if (s.pets == 0 || s.furnished) {
            host->engine().Scenes().LoadScene("PlayScene");
            host->Step();
        }
        host->Run(20.0);  // everyone settled into their own routines
    }
    ~PlayScene() {
        host.reset();
        fs::remove_all(folder);
    }

    double FrameSeconds(int frames) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) host->Step();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
    }
};

}  // namespace purr::bench
