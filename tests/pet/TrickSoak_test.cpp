// A long session of eight pets of levels 1 to 15 in a fully furnished room: they learn and perform
// tricks on their own while nobody touches them. Every frame each pet must stay inside the fence,
// on or above the floor, and no trick may run past its time (a walk past the reach time). At the
// end every trick a pet knows has been performed at least once.
//
// Five minutes of game time by default; PURR_SOAK_MINUTES sets another length (30 for the long run).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/ActionData.h"
#include "core/TransData.h"
#include "pet/ActionController.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "tests/support/PlayPetsFixture.h"

namespace purr {
namespace {

using testing::PlayPet;

class TrickSoakTest : public testing::PlayPetsFixture {
  protected:
    void BeforePlay() override {
        Store().SetInt(SaveKey::location, 1);
        // Every piece that stands indoors, and the ball, the drone and the robot cleaner.
        const int indoor[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 14, 17, 18};
        for (int slot = 0; slot < 16; ++slot)
            SaveMethod::Save_FixedSlot(slot, {slot < 14 ? indoor[slot] : -1, (slot * 90) % 360});
        // Owned too: the stage leaves out any piece the player has not bought.
        for (int id : indoor) SaveMethod::Save_HaveFixed(id);
        for (int id : {1, 3}) SaveMethod::Save_HaveUnfixed(id);
        Store().Save(SaveMethod::GetAssignFileName(), SaveKey::unfixed, std::vector<int>{0, 1, 3});
        for (int i = 0; i < 8; ++i) {
            SaveMethodCat::SaveHat(i, i == 2 ? 41 : i == 5 ? 42 : -1);
            SaveMethodCat::SaveBack(i, i == 3 || i == 6 ? 2 : -1);
        }
    }
};

TEST_F(TrickSoakTest, EightPetsLearnAndPerformTheirTricksAndNoneLeavesTheFenceSinksOrSticks) {
    double minutes = 5;
    if (const char* env = std::getenv("PURR_SOAK_MINUTES")) minutes = std::atof(env);
    std::vector<PlayPet> pets;
    for (int i = 0; i < 8; ++i) {
        const bool dog = i % 2 == 1;
        // Levels 1, 3, 5 .. 15; the cats start with their knead, the dogs with nothing.
        pets.push_back(PlayPet{.shape = dog ? 6 + i % 6 : i % 6, .level = 1 + 2 * i, .stomach = 300, .emotion = 300,
                               .actions = dog ? std::vector<int>{} : std::vector<int>{0}});
    }
    OpenPlay(pets);
    platform::EventLog::Drain();

    constexpr float kFence = TransData::PosRangeOnStage + 0.12f;
    std::map<int, std::set<int>> performed;
    std::vector<int> runningId(8, -1);
    std::vector<double> since(8, 0.0);
    double longest = 0;
    int worstPet = -1, worstTrick = -1;
    const int frames = static_cast<int>(minutes * 60 * 60);
    for (int f = 0; f < frames; ++f) {
        Run(kFrame);
        const double now = f * kFrame;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 p = Holder(i).transform().Position();
            ASSERT_LE(std::abs(p.x), kFence) << "pet " << i << " beyond the fence at " << now << " s";
            ASSERT_LE(std::abs(p.z), kFence) << "pet " << i << " beyond the fence at " << now << " s";
            ASSERT_GE(p.y, -0.02f) << "pet " << i << " sank at " << now << " s";
            ASSERT_LE(p.y, 0.6f) << "pet " << i << " flew off at " << now << " s";
            const ActionController& a = *Holder(i).GetComponent<ActionController>();
            if (a.currentId != runningId[static_cast<size_t>(i)]) {
                runningId[static_cast<size_t>(i)] = a.currentId;
                since[static_cast<size_t>(i)] = now;
            }
            if (a.currentId < 0) continue;
            const double lasted = now - since[static_cast<size_t>(i)];
            if (lasted > longest) longest = lasted, worstPet = i, worstTrick = a.currentId;
            // The longest trick is 30 s; a walk that counts no time gives up after the reach time.
            ASSERT_LE(lasted, 30.0 + ActionController::REACH_TIME + 1.0)
                << "pet " << i << " stuck in trick " << a.currentId << " at " << now << " s";
        }
        if (f % 60 == 0)
            for (auto& ev : platform::EventLog::Drain())
                if (ev.kind == "trick") {
                    const auto colon = ev.name.find(':');
                    performed[std::stoi(ev.name.substr(0, colon))].insert(std::stoi(ev.name.substr(colon + 1)));
                }
    }
    for (auto& ev : platform::EventLog::Drain())
        if (ev.kind == "trick") {
            const auto colon = ev.name.find(':');
            performed[std::stoi(ev.name.substr(0, colon))].insert(std::stoi(ev.name.substr(colon + 1)));
        }
    // A trick learned in the session is performed as it is learned; one known from before has to
    // come up in the pet's own draws, which a short run may not give it.
    const bool longRun = minutes >= 30;
    int known = 0;
    for (int i = 0; i < 8; ++i) {
        std::string list;
        const std::vector<int> before = pets[static_cast<size_t>(i)].actions;
        for (int id : SaveMethodCat::GetActions(i)) {
            ++known;
            list += " " + std::to_string(id);
            // The first pet at level 1 performs nothing by itself, by the rule of its first days.
            const bool due = longRun ? !Param(i).Is1stCatLevel1()
                                     : std::find(before.begin(), before.end(), id) == before.end();
            if (due) {
                EXPECT_TRUE(performed[i].count(id)) << "pet " << i << " knows trick " << id << " but never did it";
            }
        }
        std::cout << "pet " << i << " (level " << Param(i).level << ") knows" << list << "; performed "
                  << performed[i].size() << " kinds\n";
    }
    std::cout << known << " tricks known in all; the longest trick ran " << longest << " s (pet " << worstPet
              << ", trick " << worstTrick << ")\n";
    EXPECT_GT(known, 16) << "the pets learned as they went";
}

}  // namespace
}  // namespace purr
