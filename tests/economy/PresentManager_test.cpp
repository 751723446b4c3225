#include <string>

#include <nlohmann/json.hpp>

#include "core/DateTimeMethod.h"
#include "core/TransData.h"
#include "economy/PresentManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/diag/EventLog.h"
#include "platform/storage/Stores.h"
#include "play/RateDialog.h"
#include "storage/SaveKey.h"
#include "tests/play/PlayScreenFixture.h"

namespace purr::testing {
namespace {

// The play scene with the daily present, its box and dialog, and the local advert networks.
class PresentTest : public PlayScreenFixture {
protected:
    // Stored before boot: the controls page was read, so no dialog stands between the finger
    // and the box; and whatever the test adds.
    std::string gotBonusDate;
    void Seed() override {
        Store().SetInt(SaveKey::showedControls, 1);
        if (!gotBonusDate.empty()) Store().SetString(SaveKey::gotBonusDate, gotBonusDate);
    }
    void Ads(const char* json) {
        std::string why;
        ASSERT_TRUE(platform::ConfigureLocalAds(Host().engine(), nlohmann::json::parse(json), &why)) << why;
    }
    PresentManager& Present() { return *Host().engine().FindObjectOfType<PresentManager>(true); }
    bool BoxShown() { return Present().presentBox && Present().presentBox->ActiveInHierarchy(); }
    int Coins() { return Store().GetInt(SaveKey::coin, 0); }
    std::string Collected() { return Store().GetString(SaveKey::gotBonusDate, ""); }
    // Touches the box, presses play, and watches the video to its end or skips it.
    void Collect(bool watch) {
        Present().OpenPresentDialog();
        Run(0.5);
        Click("PlayVidBtn");
        Run(1);
        ASSERT_TRUE(platform::AdCoversScreen(Host().engine()));
        if (watch) {
            Run(5);
            Click("adCloseBtn");
        } else {
            Click("adSkipBtn");
        }
        Run(0.2);
    }
    void Reopen() {
        Host().engine().Scenes().LoadScene(TransData::playScene);
        Run(1.0 / 60);
        Run(1.0 / 60);
    }
};

TEST_F(PresentTest, AWatchedVideoPaysAHundredCoinsAndClosesTheHalfDay) {
    OpenPlay();
    Run(5);  // the networks load
    ASSERT_TRUE(BoxShown());
    const int before = Coins();
    platform::EventLog::Drain();
    Collect(true);
    EXPECT_EQ(Coins(), before + PresentManager::REWARD);
    EXPECT_EQ(TextOf("PlayToast(Clone)"), "You got coins!");
    EXPECT_EQ(Collected(), DateTimeMethod::GetNowTxt());
    EXPECT_FALSE(BoxShown());
    bool bonus = false;
    for (auto& e : platform::EventLog::Drain()) bonus |= e.kind == "effect" && e.name == "Bonus";
    EXPECT_TRUE(bonus);
    // Gone for this half-day, also after reopening the scene with videos ready.
    Reopen();
    Run(5);
    EXPECT_FALSE(BoxShown());
}

TEST_F(PresentTest, ASkippedVideoGrantsNothingAndTheBoxWaitsForTheNextOpening) {
    OpenPlay();
    Run(5);
    const int before = Coins();
    Collect(false);
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(Collected(), "");
    EXPECT_EQ(TextOf("PlayToast(Clone)"), "<hidden>");
    Run(5);
    EXPECT_FALSE(BoxShown()) << "hidden by the play button until the scene opens again";
    Reopen();
    Run(1);
    EXPECT_TRUE(BoxShown());
}

TEST_F(PresentTest, TheHalfDaysPresentCollectedAlreadyNeverShows) {
    gotBonusDate = "12/22/26PM";  // the fixture's clock: 18:00 local on 22 December
    OpenPlay();
    ASSERT_EQ(DateTimeMethod::GetNowTxt(), gotBonusDate);
    Run(20);
    EXPECT_FALSE(BoxShown());
}

TEST_F(PresentTest, CollectedAtElevenFiftyNineANewPresentAtNoon) {
    clock.SetUtcNow(platform::DateTime::FromCivil(2026, 12, 22, 2, 58, 50));  // 11:58:50 local
    OpenPlay();
    Run(5);
    ASSERT_TRUE(BoxShown());
    Collect(true);
    EXPECT_EQ(Collected(), "12/22/26AM");
    clock.SetUtcNow(platform::DateTime::FromCivil(2026, 12, 22, 3, 0, 0));  // noon
    Reopen();
    Run(1);
    EXPECT_TRUE(BoxShown());
}

TEST_F(PresentTest, AVideoReadyTenSecondsAfterOpeningBringsTheBoxThen) {
    OpenPlay();
    Ads(R"({"rewarded": {"available": false}})");
    Reopen();  // a scene opened with no video on its way yet
    Run(3);
    ASSERT_FALSE(BoxShown());
    Ads(R"({"primary": {"rewarded": {"available": true, "loadSeconds": 10}}})");
    Run(9.8);
    EXPECT_FALSE(BoxShown());
    Run(0.4);
    EXPECT_TRUE(BoxShown());
}

TEST_F(PresentTest, WithoutAVideoTheBoxNeverShowsAndPlayGrantsNothing) {
    StartGame();
    Store().SetInt(SaveKey::lastCatIndex, 0);
    Seed();
    Ads(R"({"rewarded": {"available": false}})");
    ASSERT_TRUE(RunUntilScene("PlayScene"));
    Run(20);
    EXPECT_FALSE(BoxShown());
    const int before = Coins();
    Present().PlayVidBtn();
    Run(6);
    EXPECT_FALSE(platform::AdCoversScreen(Host().engine()));
    EXPECT_EQ(Coins(), before);
}

// With adverts always ready, the 2nd, 5th and 8th entries into the play scene show an interstitial.
TEST_F(PresentTest, EveryThirdEntryIntoThePlaySceneShowsAnInterstitial) {
    OpenPlay();  // the first entry: too early, and nothing is loaded yet anyway
    Run(4);
    std::string shown;
    for (int entry = 2; entry <= 8; ++entry) {
        Reopen();
        Run(0.2);
        const bool up = platform::AdCoversScreen(Host().engine());
        if (up) {
            shown += std::to_string(entry) + " ";
            Click("adCloseBtn");
        }
        Run(4);  // the next one loads
    }
    EXPECT_EQ(shown, "2 5 8 ");
}

// The rating request's count comes up on the opening of an advert but asks only on one without.
TEST_F(PresentTest, TheRatingRequestWaitsForAnOpeningWithoutAnAdvert) {
    OpenPlay();
    Store().SetInt(SaveKey::RateCount, 9);
    Store().Save("C0.kv3", SaveKey::exp, platform::StoredValue(1800));  // the first pet has reached level 3
    Run(4);
    Reopen();  // the second entry: an interstitial
    Run(0.2);
    ASSERT_TRUE(platform::AdCoversScreen(Host().engine()));
    EXPECT_EQ(Store().GetInt(SaveKey::RateCount, 0), 10);
    Click("adCloseBtn");
    EXPECT_EQ(TextOf("RateBtn"), "<hidden>");
    Reopen();  // no advert: asked now
    Run(0.2);
    EXPECT_FALSE(platform::AdCoversScreen(Host().engine()));
    EXPECT_NE(TextOf("RateBtn"), "<hidden>");
    EXPECT_EQ(Store().GetInt(SaveKey::RateCount, -5), 0);
}

// The shop and the editors open with an interstitial under the interval rule: the first opening
// notes the time, the second shows one, one 100 s later shows none, one past 360 s shows again.
TEST_F(PresentTest, TheShopAndTheEditorsKeepTheAdvertInterval) {
    OpenPlay();
    Run(4);
    auto open = [&](const std::string& scene, double secondsLater) {
        clock.Advance(secondsLater);
        Host().engine().Scenes().LoadScene(scene);
        Run(0.3);
        const bool shown = platform::AdCoversScreen(Host().engine());
        if (shown) Click("adCloseBtn");
        Host().engine().Scenes().LoadScene(TransData::playScene);
        Run(0.3);
        if (platform::AdCoversScreen(Host().engine())) Click("adCloseBtn");  // the play scene's own
        Run(3);
        return shown;
    };
    EXPECT_FALSE(open(TransData::buyScene, 0));
    EXPECT_TRUE(open(TransData::editScene, 5));
    EXPECT_FALSE(open(TransData::locationEditScene, 100));
    EXPECT_TRUE(open(TransData::buyScene, 300));
}

}  // namespace
}  // namespace purr::testing
