// The shop's stand and the creation stand show their pet close: always at its finest level.
#include <gtest/gtest.h>

#include "platform/render/LodGroup.h"
#include "tests/economy/EconomyFixture.h"

namespace purr::testing {
namespace {

using platform::LodGroup;

// Loads a stand with its pet and requires every detail group in the scene to stay at level 0, the
// finest, frame after frame. The shop is opened with stored shapes, the creation stand by its own
// buttons.
class StandPetDetailTest : public EconomyFixture {
  protected:
    void ExpectFinest(const std::string& where) {
        const auto groups = E().FindObjectsOfType<LodGroup>();
        ASSERT_FALSE(groups.empty()) << where;
        // Half a second of frames, so a level that changes only now and then is caught too.
        for (int frame = 0; frame < 30; ++frame) {
            Run(kFrame);
            for (const LodGroup* g : groups)
                ASSERT_EQ(g->Level(), 0) << where << ", frame " << frame << ", share " << g->ScreenShare();
        }
    }
};

TEST_F(StandPetDetailTest, TheShopsPreviewShowsItsPetFinest) {
    // Two cats and two dogs, since shapes from 6 up are dogs.
    for (int shape : {1, 5, 8, 11}) {
        Open("Buy", {shape});
        ExpectFinest("Buy, shape " + std::to_string(shape));
    }
}

TEST_F(StandPetDetailTest, TheCreationStandShowsItsPetFinest) {
    StartGame();
    ASSERT_TRUE(RunUntilScene("Making"));
    Run(0.5);
    for (const char* species : {"SpeciesBtn_Dog", "SpeciesBtn_Cat"}) {
        ASSERT_TRUE(Click(species));
        ASSERT_TRUE(Click("okBtn_arrow"));
        Run(0.5);
        ExpectFinest(std::string("Making, ") + species);
        ASSERT_TRUE(Click("backBtn"));
        Run(0.5);
    }
}

}  // namespace
}  // namespace purr::testing
