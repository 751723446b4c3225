// The real play scene with stored pets: a fresh data folder, the pets' records written before the
// first frame, boot, then the play scene with its stage, walkable surface, player and screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TransData.h"
#include "pet/CatCtrl_AI.h"
#include "pet/CatGenerator.h"
#include "pet/CatParameter.h"
#include "platform/diag/EventLog.h"
#include "platform/scene/Engine.h"
#include "play/AssetContainer_Play.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"
#include "tests/support/GameFixture.h"

namespace purr::testing {

struct PlayPet {
    int shape = 1;  // cats 0 .. 5, dogs 6 .. 11
    int level = 4;
    int stomach = 200;
    int emotion = 200;
    std::vector<int> actions;  // learned tricks
    int voice = -1;            // -1: the species' first voice; -2: none stored
    int collar = -1;
    std::string name = "Momo";
};

class PlayPetsFixture : public GameFixture {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    static int ExpForLevel(int level) {
        if (level <= 1) return 0;
        if (level == 2) return TransData::EXP_FOR_LV2;
        return (level - 2) * 1800;
    }

    // Stores the pets as records 0, 1, ... and opens the play scene; `locked` is the selected pet.
    void OpenPlay(const std::vector<PlayPet>& pets, int locked = 0) {
        StartGame();
        for (size_t i = 0; i < pets.size(); ++i) {
            const int index = static_cast<int>(i);
            const PlayPet& p = pets[i];
            SaveMethodCat::SaveName(index, p.name);
            SaveMethodCat::SaveShape(index, p.shape);
            SaveMethodCat::SaveExp(index, ExpForLevel(p.level));
            SaveMethodCat::SaveStomach(index, p.stomach);
            SaveMethodCat::SaveEmotion(index, p.emotion);
            SaveMethodCat::SaveActions(index, p.actions);
            if (p.voice != -2)
                SaveMethodCat::SaveVoice(index, p.voice >= 0 ? p.voice : (p.shape >= 6 ? TransData::INIT_DOG_VOICE : 0));
            SaveMethodCat::SaveCollar(index, p.collar);
        }
        Store().SetInt(SaveKey::lastCatIndex, static_cast<int>(pets.size()) - 1);
        Store().SetInt(SaveKey::lockedCatIndex, locked);
        // The first-start help and the rating request would cover the screen; these players
        // have seen the one and declined the other.
        Store().SetInt(SaveKey::showedControls, 1);
        Store().SetInt(SaveKey::RateCount, -1);
        BeforePlay();
        ASSERT_TRUE(RunUntilScene("PlayScene"));
        Run(kFrame * 3);  // pets load their records and start
    }

    // Stored state a test wants before the play scene opens (location, furniture, wear).
    virtual void BeforePlay() {}

    platform::Engine& E() { return Host().engine(); }
    CatGenerator& Generator() { return *E().FindObjectOfType<CatGenerator>(); }
    platform::GameObject& Holder(int index) { return *Generator().cats.at(static_cast<size_t>(index)); }
    CatCtrl_AI& Ctrl(int index) { return *Holder(index).GetComponent<CatCtrl_AI>(); }
    CatParameter& Param(int index) { return *Holder(index).GetComponent<CatParameter>(); }
    platform::GameObject& Player() { return *E().FindObjectOfType<AssetContainer_Play>()->player; }

    // Runs frame by frame until `done` or `maxSeconds`; true when done.
    template <class Fn>
    bool RunUntil(Fn&& done, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += kFrame) {
            if (done()) return true;
            Run(kFrame);
        }
        return done();
    }

    std::vector<std::string> Logged(const std::string& kind) {
        std::vector<std::string> out;
        for (auto& ev : platform::EventLog::Drain())
            if (ev.kind == kind) out.push_back(ev.name);
        return out;
    }
};

}  // namespace purr::testing
