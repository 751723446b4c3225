// The pet camera's controls: the zoom stick shows in the pet view, in place of the move stick, and
// hides again in the player's view.
#include <gtest/gtest.h>

#include "platform/ui/Widget.h"
#include "tests/support/PlayPetsFixture.h"

namespace purr {
namespace {

class PetViewControlsTest : public testing::PlayPetsFixture {
  protected:
    bool Shown(const char* name) { return platform::FindShownWidget(E(), name) != nullptr; }
    void Press(const char* name) {
        auto* b = platform::FindShownWidget<platform::Button>(E(), name);
        ASSERT_NE(b, nullptr) << name;
        b->Click();
        Run(kFrame);
    }
};

TEST_F(PetViewControlsTest, TheZoomStickShowsInThePetViewOnly) {
    OpenPlay({testing::PlayPet{}});
    EXPECT_FALSE(Shown("zoomStick"));
    EXPECT_TRUE(Shown("moveStick"));
    Press("SwitchBtn");
    EXPECT_TRUE(Shown("zoomStick"));
    EXPECT_FALSE(Shown("moveStick"));
    Press("SwitchBtn");
    EXPECT_FALSE(Shown("zoomStick"));
    EXPECT_TRUE(Shown("moveStick"));
}

}  // namespace
}  // namespace purr
