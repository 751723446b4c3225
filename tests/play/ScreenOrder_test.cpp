// What lies on top of what on the play screen: a toast over the dialog that raised it and over the
// sticks and care buttons; dialogs that come up by themselves one at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/Toast.h"
#include "play/MoveDialog.h"
#include "platform/ui/UiLayout.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethodCat.h"
#include "tests/play/PlayScreenFixture.h"

namespace purr {
namespace {

class ScreenOrderTest : public testing::PlayScreenFixture {
  protected:
    int rateCount = -1;
    int showedControls = 1;
    void Seed() override {
        Store().SetInt(SaveKey::showedControls, showedControls);
        Store().SetInt(SaveKey::RateCount, rateCount);
        Store().Save(SaveMethodCat::GetFileName(0), SaveKey::exp, 5000);  // old enough to be asked for a rating
    }
    // Index of a widget's object in drawing order, -1 when not shown.
    int DrawIndex(const std::string& name) {
        const auto layout = platform::UiSystem::Of(Host().engine()).Layout();
        for (size_t i = 0; i < layout.size(); ++i)
            if (layout[i].widget->gameObject().Name() == name) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(ScreenOrderTest, AToastFromTheMoveDialogDrawsAboveItAndAboveTheControls) {
    OpenPlay();
    Click("MoveBtn");
    Run(0.3);
    ASSERT_NE(Shown("moveDialog"), nullptr);
    Ui().ShowToast(PlayToast::Type::Black, "Unable to connect to the internet.", 4.0f);
    Run(1.0 / 60);
    const int toast = DrawIndex("PlayToast(Clone)");
    ASSERT_GE(toast, 0);
    for (const char* below : {"moveDialog", "moveDialogCard", "moveStick", "rotateStick", "callBtn", "MenuBtn"}) {
        SCOPED_TRACE(below);
        EXPECT_LT(DrawIndex(below), toast);
    }
    // The dialog closed, the toast stays on top of the screen.
    Ui().moveDialog->Close();
    Run(1.0);
    EXPECT_GT(DrawIndex("PlayToast(Clone)"), DrawIndex("callBtn"));
}

TEST_F(ScreenOrderTest, TheRatingRequestAndTheControlsPageShowOneAtATime) {
    rateCount = 9;
    showedControls = 0;
    OpenPlay();
    Run(0.2);
    EXPECT_NE(Shown("rateDialog"), nullptr);
    Run(2.0);  // the controls page's second has passed
    EXPECT_EQ(Shown("controlsDialog"), nullptr);
    Click("NoThanksBtn");
    Run(0.1);
    EXPECT_EQ(Shown("rateDialog"), nullptr);
    EXPECT_NE(Shown("controlsDialog"), nullptr);
    const int open = static_cast<int>(std::count_if(Ui().dialogs.begin(), Ui().dialogs.end(),
                                                    [](platform::GameObject* d) { return d->ActiveInHierarchy(); }));
    EXPECT_EQ(open, 1);
}

}  // namespace
}  // namespace purr
