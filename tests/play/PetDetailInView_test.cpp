// How finely the real play scene draws its pets: the pet camera's close-up always shows its pet at
// the finest level, whatever the pet's age, and a pet walking off across the yard goes coarser.
#include <gtest/gtest.h>

#include "platform/render/LodGroup.h"
#include "platform/ui/Widget.h"
#include "play/SwitchCam.h"
#include "tests/support/PlayPetsFixture.h"

namespace purr {
namespace {

using platform::LodGroup;
using testing::PlayPet;

class PetDetailInViewTest : public testing::PlayPetsFixture, public ::testing::WithParamInterface<int> {
  protected:
    LodGroup& Lod(int index) {
        LodGroup* lod = Holder(index).GetComponentInChildren<LodGroup>();
        EXPECT_NE(lod, nullptr);
        return *lod;
    }
    void Settle() {
        Run(0.5);
        if (auto* close = platform::FindShownWidget<platform::Button>(E(), "adCloseBtn")) close->Click();
        Run(kFrame * 2);
    }
};

TEST_P(PetDetailInViewTest, ThePetCameraShowsItsPetFinestAndTheYardLetsAFarPetGoCoarse) {
    OpenPlay({PlayPet{.shape = 1, .level = GetParam()}, PlayPet{.shape = 8, .level = GetParam()}});
    Settle();
    // Pet 1 strolls off to the far fence, the player keeps pet 0 at their feet.
    Holder(1).transform().SetPosition(Player().transform().Position() + glm::vec3(0, 0, 6.0f));
    Ctrl(1).ReturnStill(CatCtrl_AI::ReturnStillMode::NoMotionChange);
    Run(kFrame * 3);
    EXPECT_EQ(Lod(1).Level(), LodGroup::kLevels - 1) << "six metres off, a pet is a few dozen pixels";

    E().FindObjectOfType<SwitchCam>()->SetView(SwitchCam::View::Cam);
    for (int i = 0; i < 60; ++i) {
        Run(kFrame);
        ASSERT_EQ(Lod(0).Level(), 0) << "frame " << i << " of the close-up, share " << Lod(0).ScreenShare();
    }
}

INSTANTIATE_TEST_SUITE_P(Ages, PetDetailInViewTest, ::testing::Values(1, 6, 15));

}  // namespace
}  // namespace purr
