/*
 * Plays adverts in the booted game on two local networks and checks what reaches the player:
 * rewards, banners, interstitials, held time and music. A game test starts the game, may change
 * how the networks behave, and runs simulated seconds until the loads have filled or failed.
 * Configure needs a running engine and so follows StartGame, while a settings file has to be
 * written before it. AdLog empties the event log, so calling it just before an action leaves only
 * that action's lines for the next call. The last test changes a behaviour object directly,
 * without a game.
 */
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioSource.h"
#include "services/PrimaryAds.h"
#include "services/PrimaryRewardedAds.h"
#include "services/SecondaryAds.h"
#include "services/ServiceSettings.h"
#include "services/ShowInterstitial.h"
#include "tests/services/AdsFixture.h"

namespace purr::testing {
namespace {

using platform::LocalAdNetworkId;

class AdsTest : public AdsFixture {};

// A video watched to its end pays once; one skipped pays nothing; both hold the game's time while
// they play and give it back after.
TEST_F(AdsTest, ARewardedVideoPaysOnlyWhenWatchedToItsEnd) {
    // The setups decide which network serves the video: {} leaves both available, and switching
    // off the first network's video leaves the second's. Each is watched once and skipped once.
    struct Case {
        const char* name;
        const char* setup;  // which network has the video
        bool skip;
        int rewards;
    } cases[] = {
        {"first network, watched", R"({})", false, 1},
        {"first network, skipped", R"({})", true, 0},
        {"second network, watched", R"({"primary": {"rewarded": {"available": false}}})", false, 1},
        {"second network, skipped", R"({"primary": {"rewarded": {"available": false}}})", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartGame();
        Configure(c.setup);
        Run(5);
        // The receiver is made anew in each run of the game, so its count starts at 0 for every
        // case.
        CountingReward& r = Receiver();
        ASSERT_TRUE(r.PrimaryVidLoaded() || r.SecondaryVidLoaded());
        // Taken from what has loaded, before the show uses the video up. It picks the network
        // whose log line and next load are checked below.
        const bool second = !r.PrimaryVidLoaded();
        // Throws away the lines of boot and loading, so that the checks below see only this
        // showing.
        AdLog();
        r.ShowRewardedVid();
        Run(1);
        EXPECT_TRUE(platform::AdCoversScreen(E()));
        EXPECT_EQ(E().Time().timeScale, 0.0f);
        EXPECT_TRUE(Shown("adSkipBtn"));
        EXPECT_FALSE(Shown("adCloseBtn"));
        if (c.skip) {
            Press("adSkipBtn");
        } else {
            // With the second already run this makes six, past the video's end. The video moves on
            // although timeScale is 0, so it does not depend on the game's scaled time.
            Run(5);  // the video's five seconds
            EXPECT_FALSE(Shown("adSkipBtn"));
            Press("adCloseBtn");
        }
        Run(0.1);
        EXPECT_FALSE(platform::AdCoversScreen(E()));
        EXPECT_EQ(E().Time().timeScale, 1.0f);
        EXPECT_EQ(r.rewards, c.rewards);
        const auto log = AdLog();
        EXPECT_TRUE(Has(log, second ? "secondary rewarded opened" : "primary rewarded opened"));
        // The analytics event goes with the reward: a skipped video must not report a finished
        // one.
        EXPECT_EQ(Has(log, "analytics: FinishRewardVid"), c.rewards > 0);
        EXPECT_TRUE(Has(log, "music: paused for an advert"));
        EXPECT_TRUE(Has(log, "music: resumed after an advert"));
        // The next one is on its way.
        Run(5);
        EXPECT_TRUE(second ? r.SecondaryVidLoaded() : r.PrimaryVidLoaded());
        QuitGame();
    }
}

TEST_F(AdsTest, WithNoVideoReadyNothingPlaysAndNothingIsGranted) {
    StartGame();
    // A key at the top level applies to both networks. Under "primary" or "secondary" it changes
    // just that one.
    Configure(R"({"rewarded": {"available": false}})");
    Run(5);
    CountingReward& r = Receiver();
    EXPECT_FALSE(r.PrimaryVidLoaded());
    EXPECT_FALSE(r.SecondaryVidLoaded());
    r.ShowRewardedVid();
    // Longer than a whole video, so that one started by mistake, or a late reward, would be
    // noticed.
    Run(6);
    EXPECT_FALSE(platform::AdCoversScreen(E()));
    EXPECT_EQ(r.rewards, 0);
}

// A video that becomes ready later: the loads that waited fill loadSeconds after it is available.
TEST_F(AdsTest, AnUnavailableVideoBecomesReadyAfterItsDelay) {
    StartGame();
    Configure(R"({"rewarded": {"available": false}})");
    // The loads are left waiting for 8 s to show that the delay is not counted from the request.
    // Counted from there, a 10 s delay would be over about 2 s after the change below. Instead the
    // video is still missing at 9.9 s and there at 10.1 s.
    Run(8);
    CountingReward& r = Receiver();
    Configure(R"({"primary": {"rewarded": {"available": true, "loadSeconds": 10}}})");
    Run(9.9);
    EXPECT_FALSE(r.PrimaryVidLoaded());
    Run(0.2);
    EXPECT_TRUE(r.PrimaryVidLoaded());
    EXPECT_FALSE(r.SecondaryVidLoaded());
}

TEST_F(AdsTest, AFailedLoadOrAFailedStartLeavesNothingReady) {
    StartGame();
    // Two different failures: the rewarded loads fail on both networks, and the second network
    // does not start at all, which is why its interstitial is missing too.
    Configure(R"({"rewarded": {"fails": true}, "secondary": {"initFails": true}})");
    Run(6);
    EXPECT_FALSE(Receiver().PrimaryVidLoaded());
    EXPECT_FALSE(Receiver().SecondaryVidLoaded());
    EXPECT_FALSE(SecondaryInterstitial::script->loaded);
    EXPECT_TRUE(PrimaryAds::script->InterstitialReady());  // the rest of the first network is fine
}

// Only one banner at the top right: the second network's shows only while the first's has not
// loaded, and goes when the first's comes in.
TEST_F(AdsTest, TheSecondNetworksBannerGivesWayToTheFirsts) {
    StartGame();
    Run(4);
    EXPECT_TRUE(Shown("adBanner_primary"));
    EXPECT_FALSE(Shown("adBanner_secondary"));
    QuitGame();

    StartGame();
    // Set before any time runs in the new game, so the first network's banner has no chance to
    // load with the default behaviour.
    Configure(R"({"primary": {"banner": {"available": false}}})");
    Run(4);
    EXPECT_FALSE(Shown("adBanner_primary"));
    EXPECT_TRUE(Shown("adBanner_secondary"));
    // This flag is static and the game before had its banner loaded. It has to read false here, or
    // the second network's banner would be held back by a stale value.
    EXPECT_FALSE(PrimaryAds::bannerLoaded);
    Configure(R"({"primary": {"banner": {"available": true, "loadSeconds": 1}}})");
    Run(1.5);
    EXPECT_TRUE(PrimaryAds::bannerLoaded);
    EXPECT_TRUE(Shown("adBanner_primary"));
    EXPECT_FALSE(Shown("adBanner_secondary"));
    EXPECT_TRUE(platform::BannerShowing(E()));
}

// The interval rule: the first start notes the time, the second shows, later ones only 360 s
// after the last advert; with nothing ready the time stays as it was.
TEST_F(AdsTest, ShowInterstitialKeepsItsInterval) {
    StartGame();
    Run(4);
    // One start: moves the clock on, adds a new ShowInterstitial, gives it a frame, closes the
    // advert if one came up and returns whether it did.
    auto start = [&](double clockSeconds) {
        clock.Advance(clockSeconds);
        auto& s = E().CreateGameObject("ShowInterstitial").AddComponent<ShowInterstitial>();
        // The two begin opposite to what a start without an advert should leave, so a callback
        // that is not called fails the checks below.
        bool asked = false, told = true;
        s.showRateDialog = [&](bool showed) {
            asked = true;
            told = showed;
        };
        Run(1.0 / 60);
        // The callback must come whether or not an advert was shown. Its argument tells which.
        EXPECT_TRUE(asked);
        EXPECT_EQ(told, s.showedInterstitial);
        const bool shown = s.showedInterstitial;
        // An advert left open would keep timeScale at 0 and still cover the screen at the next
        // start. Press fails on a button that is not shown, hence the condition.
        if (platform::AdCoversScreen(E())) Press("adCloseBtn");
        Run(3);  // the next advert loads
        return shown;
    };
    EXPECT_FALSE(start(0)) << "the first start only notes the time";
    EXPECT_TRUE(start(10)) << "the second start shows one";
    EXPECT_FALSE(start(100)) << "100 s later: too soon";
    EXPECT_FALSE(start(200)) << "300 s after the advert: still too soon";
    // The refused starts must not restart the interval: 100 + 200 + 60 makes 360 s since the
    // advert, but only 60 s since the last refusal.
    EXPECT_TRUE(start(60)) << "360 s after the advert";
}

TEST_F(AdsTest, AnInterstitialCoversTheGameUntilClosedAndTheNextOneLoads) {
    StartGame();
    Run(4);
    ASSERT_TRUE(ShowInterstitial::IsInterstitialExist());
    AdLog();
    EXPECT_TRUE(ShowInterstitial::ShowReadyInterstitial());
    Run(2);
    EXPECT_TRUE(platform::AdCoversScreen(E()));
    EXPECT_EQ(E().Time().timeScale, 0.0f);
    Press("adCloseBtn");
    EXPECT_FALSE(platform::AdCoversScreen(E()));
    EXPECT_EQ(E().Time().timeScale, 1.0f);
    // Time for the replacement to load. The log was emptied before the show, so a "loaded" line in
    // it can only be the replacement's.
    Run(2);
    const auto log = AdLog();
    EXPECT_TRUE(Has(log, "primary interstitial opened"));
    EXPECT_TRUE(Has(log, "primary interstitial closed"));
    EXPECT_TRUE(Has(log, "primary interstitial loaded"));
    EXPECT_TRUE(PrimaryAds::script->InterstitialReady());
}

TEST_F(AdsTest, EveryIdComesFromTheSettingsFile) {
    // Written before the start so that the first requests already carry these ids. An id may be a
    // plain string or an object with one per platform, and both forms are used here.
    std::ofstream(data.Path() / ServiceSettings::kFileName) << R"({"ads": {
        "primaryBanner": "unit-banner", "primaryInterstitial": {"android": "unit-inter"},
        "primaryRewarded": "unit-video", "testDevices": ["device-1"],
        "secondaryGameId": "game-9", "secondaryBanner": "sb", "secondaryInterstitial": "si",
        "secondaryRewarded": "sr-rewarded"},
        "testNetworks": {"videoSeconds": 2}})";
    StartGame();
    Run(5);
    const auto log = AdLog();
    for (const char* id : {"primary banner requested unit-banner", "primary interstitial requested unit-inter",
                           "primary rewarded requested unit-video", "primary test device device-1",
                           "secondary initialize game-9", "secondary banner requested sb",
                           "secondary interstitial requested si", "secondary rewarded requested sr-rewarded"})
        EXPECT_TRUE(Has(log, id)) << id;
    // The "testNetworks" part of the same file sets the behaviour of the local networks.
    EXPECT_EQ(platform::LocalAdBehaviourOf(E(), LocalAdNetworkId::Primary).videoSeconds, 2.0);
}

TEST_F(AdsTest, ABadSettingsFileLeavesTheDefaults) {
    // A number where an id is expected. The expected value comes from a default-constructed
    // ServiceSettings, so the test holds when the default changes.
    std::ofstream(data.Path() / ServiceSettings::kFileName) << R"({"ads": {"primaryBanner": 7}})";
    StartGame();
    EXPECT_EQ(ServiceSettings::Get().primaryBanner.android, ServiceSettings{}.primaryBanner.android);
}

// The music stands still under a full-screen advert and goes on after it.
TEST_F(AdsTest, TheMusicHoldsUnderAFullScreenAdvert) {
    StartGame();
    Run(5);  // boot has opened the first scene and the adverts have loaded
    auto& music = E().CreateGameObject("BGMManager").AddComponent<platform::AudioSource>();
    // Ten seconds of silence: 8000 samples a second times 10. It loops, so the music cannot run
    // out during the test.
    music.clip = platform::AudioClip::FromFloat("music", 8000, 1, std::vector<float>(8000 * 10, 0.0f));
    music.loop = true;
    Run(0.1);
    music.Play();
    Run(0.5);
    ASSERT_TRUE(ShowInterstitial::ShowReadyInterstitial());
    Run(0.5);
    EXPECT_TRUE(music.paused);
    const double at = music.Time();
    Run(2);
    // Two more seconds under the advert must not move the position at all, which is why the match
    // is exact.
    EXPECT_DOUBLE_EQ(music.Time(), at);
    Press("adCloseBtn");
    EXPECT_FALSE(music.paused);
    Run(1);
    EXPECT_GT(music.Time(), at);
}

// The inputs are a negative length, a number for a flag, an unknown key, text for a number, and an
// array instead of an object. The 7 set beforehand shows that a refused change leaves the old
// value, and a reason must be given each time.
TEST(LocalAdBehaviour, BadChangesAreRefusedWhole) {
    const char* bad[] = {R"({"videoSeconds": -1})", R"({"rewarded": {"available": 1}})", R"({"nope": true})",
                         R"({"banner": {"loadSeconds": "soon"}})", R"([1])"};
    for (const char* j : bad) {
        platform::LocalAdBehaviour b;
        b.videoSeconds = 7;
        std::string why;
        EXPECT_FALSE(platform::ApplyLocalAdBehaviour(b, nlohmann::json::parse(j), &why)) << j;
        EXPECT_FALSE(why.empty()) << j;
        EXPECT_EQ(b.videoSeconds, 7.0) << j;
    }
}

}  // namespace
}  // namespace purr::testing
