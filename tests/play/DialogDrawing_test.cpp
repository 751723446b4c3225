// Every play-screen dialog drawn on the frame it opens, when its card is still at scale 0, and on
// the frames of its pop-in; and a new player's first arrival (controls page after a second, the
// rating request on opening) drawn frame by frame. Any GL error or shape that is not a number fails.
// Skipped where no GL context can be had.
#include <gtest/gtest.h>

#include <string>

#include "core/DialogCommon.h"
#include "platform/render/GlContext.h"
#include "platform/ui/GameView.h"
#include "storage/SaveKey.h"
#include "tests/play/PlayScreenFixture.h"

namespace purr {
namespace {

class DialogDrawingTest : public testing::PlayScreenFixture {
  protected:
    bool firstStart = false;
    void Seed() override {
        Store().SetInt(SaveKey::showedControls, firstStart ? 0 : 1);
        Store().SetInt(SaveKey::RateCount, firstStart ? 9 : -1);
    }
    void SetUp() override {
        std::string why;
        if (!platform::GlContext::Shared(platform::GlApi::Desktop, &why)) GTEST_SKIP() << why;
    }
    // Draws the current frame; the test fails with what was wrong.
    void DrawChecked(const std::string& when) {
        std::string problems, why;
        ASSERT_TRUE(platform::DrawFrameChecked(Host().engine(), 0.25f, problems, &why)) << why;
        EXPECT_EQ(problems, "") << when;
    }
};

TEST_F(DialogDrawingTest, EveryDialogDrawsOnTheFrameItOpens) {
    OpenPlay();
    ASSERT_FALSE(Ui().dialogs.empty());
    for (platform::GameObject* root : Ui().dialogs) {
        SCOPED_TRACE(root->Name());
        auto* dialog = root->GetComponent<DialogCommon>();
        if (dialog)
            dialog->Open();
        else
            root->SetActive(true);
        DrawChecked(root->Name() + " as it opens");
        for (int i = 0; i < 12; ++i) {
            Run(1.0 / 60);
            DrawChecked(root->Name() + " popping in");
        }
        if (dialog)
            dialog->Close();
        else
            root->SetActive(false);
        Run(1.0 / 60);
    }
}

TEST_F(DialogDrawingTest, TheFirstArrivalDrawsEveryFrame) {
    firstStart = true;
    StartGame();
    Store().SetInt(SaveKey::lastCatIndex, 0);
    Seed();
    for (int frame = 0; frame < 3 * 60 && !HasFailure(); ++frame) {
        Run(1.0 / 60);
        DrawChecked("frame " + std::to_string(frame) + " of " + SceneName());
    }
    EXPECT_EQ(SceneName(), "PlayScene");
    EXPECT_NE(Shown("controlsDialog"), nullptr);
}

}  // namespace
}  // namespace purr
