// The play screen's own parts: the coin count, the toast, the buttons that leave for other scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/diag/EventLog.h"
#include "platform/ui/Toast.h"
#include "play/MagnifyAnim.h"
#include "play/MenuScreen.h"
#include "play/PlayToast.h"
#include "storage/SaveMethod.h"
#include "tests/play/PlayScreenFixture.h"

namespace purr {
namespace {

// Drives the play screen from outside: a test opens the scene through the fixture, acts on
// UIinPlay or a shown button, lets frames pass with Run, then reads labels, colours, toasts or the
// stored coins. The screen catches up as frames run, so the time between an action and its check
// is part of what is tested. The coin tests start from a seeded amount.
class CoinDisplayTest : public testing::PlayScreenFixture {
  protected:
    void Seed() override { Store().SetInt(SaveKey::coin, 1234); }
};

TEST_F(CoinDisplayTest, StoredUnitsShowAsWholeCoinsAndAGainCountsUpOneCoinAFrame) {
    OpenPlay();
    // The label shows the stored units divided by ten with the rest dropped, so 1234 reads 123.
    // Adding 20 stores 1254 at once, while the label climbs to 124, then 125, and holds there.
    EXPECT_EQ(TextOf("coinTxt"), "123");
    Ui().AddCoinCount(20);
    EXPECT_EQ(SaveMethod::GetCoin(), 1254) << "stored at once";
    std::vector<std::string> shown;
    for (int frame = 0; frame < 4; ++frame) {
        Run(1.0 / 60);
        shown.push_back(TextOf("coinTxt"));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"124", "125", "125", "125"}));
}

TEST_F(CoinDisplayTest, AGainHighlightsTheCountForTwoSecondsFromTheFirstGain) {
    OpenPlay();
    auto* coinTxt = dynamic_cast<platform::Label*>(Shown("coinTxt"));
    ASSERT_NE(coinTxt, nullptr);
    Ui().AddCoinCount(0);
    EXPECT_EQ(coinTxt->color, Ui().coinTxtStill) << "nothing gained, nothing to show";
    Ui().AddCoinCount(20);
    EXPECT_EQ(coinTxt->color, Ui().coinTxtChange);
    Run(1.5);
    Ui().AddCoinCount(20);  // within the highlight: does not make it last longer
    // This ends 2.1 seconds after the first gain but just 0.6 after the second, so a timer
    // restarted by the second gain would still show the highlight here.
    Run(0.6);
    EXPECT_EQ(coinTxt->color, Ui().coinTxtStill);
}

TEST_F(CoinDisplayTest, ALowerStoredAmountWaitsForTheNextOpening) {
    OpenPlay();
    // 1234 less 500 leaves 734 in storage, yet the label must not drop to 73 while the screen
    // stays open.
    Ui().AddCoinCount(-500);
    Run(0.5);
    EXPECT_EQ(TextOf("coinTxt"), "123");
    EXPECT_EQ(SaveMethod::GetCoin(), 734);
}

class PlayScreenTest : public testing::PlayScreenFixture {};

TEST_F(PlayScreenTest, ANewToastReplacesTheOldAndGoesAfterItsTime) {
    OpenPlay();
    Ui().ShowToast(PlayToast::Type::Normal, "first", 4.0f);
    Run(1.0 / 60);
    Ui().ShowToast(PlayToast::Type::Normal, "second", 2.0f);
    Run(1.0 / 60);
    auto toasts = Host().engine().FindObjectsOfType<platform::Toast>();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->Text(), "second");
    EXPECT_EQ(toasts[0]->gameObject().transform().Parent(), &Ui().safeAreaPanel->transform());
    // 2.1 seconds outlast the second toast's 2.0 but not the first one's 4.0, so the old duration
    // must have gone with the old toast.
    Run(2.1);
    EXPECT_TRUE(Host().engine().FindObjectsOfType<platform::Toast>().empty());
}

TEST_F(PlayScreenTest, OnlyTheBlackToastGetsTheBlackOutline) {
    OpenPlay();
    const struct {
        PlayToast::Type type;
        platform::ToastStyle style;
        float outlineAlpha;
    } cases[] = {{PlayToast::Type::Normal, platform::ToastStyle::Light, 0.0f},
                 {PlayToast::Type::Black, platform::ToastStyle::Dark, 1.0f}};
    for (const auto& c : cases) {
        Ui().ShowToast(c.type, "hello", 3.0f);
        Run(1.0 / 60);
        auto* toast = Host().engine().FindObjectOfType<platform::Toast>();
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->style, c.style);
        EXPECT_EQ(toast->outlineColor.a, c.outlineAlpha);
    }
}

TEST_F(PlayScreenTest, TheSceneButtonsLeaveBehindTheLoadingCover) {
    const struct {
        const char* button;
        const char* scene;
    } cases[] = {{"CartBtn", "Buy"}, {"EditBtn", "Edit"}, {"LocationEditBtn", "LocationEdit"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        OpenPlay();
        auto* b = dynamic_cast<platform::Button*>(Shown(c.button));
        ASSERT_NE(b, nullptr);
        // Clicked directly, because the fixture's Click would run a frame, and the cover has to be
        // up before one passes.
        b->Click();
        EXPECT_TRUE(Ui().loadingPanel->ActiveSelf());
        EXPECT_TRUE(RunUntilScene(c.scene, 1.0));
    }
}

TEST_F(PlayScreenTest, TheLevelUpMessageComesLaterAndGoesAgain) {
    OpenPlay();
    Ui().DisplayPanel("Lv. 2");
    Run(0.5);
    EXPECT_EQ(TextOf("messageTxt"), "<hidden>");
    Run(0.3);
    EXPECT_EQ(TextOf("messageTxt"), "Lv. 2");
    Run(3.1);
    EXPECT_EQ(TextOf("messageTxt"), "<hidden>");
}

TEST_F(PlayScreenTest, APanelPopsInFromNothingToFullSize) {
    OpenPlay();
    Click("MenuBtn");
    auto* pop = Ui().menuScreen->gameObject().GetComponentInChildren<MagnifyAnim>();
    ASSERT_NE(pop, nullptr);
    // Click has already run one frame, so this is the scale early in the animation.
    const float first = pop->transform().LocalScale().x;
    EXPECT_LT(first, 1.0f);
    Run(pop->duration + 0.05);
    EXPECT_EQ(pop->transform().LocalScale(), glm::vec3(1.0f));
}

}  // namespace
}  // namespace purr
