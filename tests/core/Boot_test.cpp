// Boot: the default keys, an old save converted once, then the creation or the play scene behind
// a progress bar; and the preloaded way back to the play scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Loading.h"
#include "core/TransitToPlay.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widget.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using platform::FindShownWidget;

// Runs the boot through the game host, from StartGame to the scene it settles in, and checks what
// is shown on the way and what the store holds afterwards. A device without a stored pet ends in
// Making, one with a pet in PlayScene. Values of an old save go into legacy before StartGame, so
// that the boot finds them. QuitGame followed by StartGame acts as a relaunch, across which the
// store keeps its values. The last test starts from Making and covers the preloaded switch to
// PlayScene.
class BootTest : public testing::GameFixture {};

TEST_F(BootTest, FreshDeviceOpensCreationAfterShowingTheLoadingLabel) {
    StartGame();
    // One frame is about 0.017 s, well short of the 0.1 s at which the keys are made, so the
    // checks below catch the loading screen with the store still untouched.
    Run(1.0 / 60);
    EXPECT_EQ(SceneName(), "Load");
    EXPECT_NE(FindShownWidget(Host().engine(), "nowLoadingTxt"), nullptr);
    EXPECT_EQ(FindShownWidget(Host().engine(), "migratingMes"), nullptr);
    EXPECT_EQ(Host().engine().Time().targetFrameRate, 60);
    EXPECT_FALSE(Store().HasKey("COIN")) << "keys are made 0.1 s after the scene starts";

    std::vector<float> progress;
    // The limit counts slider readings: 600 of them are ten seconds of visible bar. Frames in
    // which the slider is not shown add no reading.
    while (SceneName() == "Load" && progress.size() < 600) {
        if (auto* slider = dynamic_cast<platform::Slider*>(FindShownWidget(Host().engine(), "loadingSlider")))
            progress.push_back(slider->value);
        Run(1.0 / 60);
    }
    EXPECT_EQ(SceneName(), "Making");
    EXPECT_FALSE(progress.empty()) << "the bar was shown while loading";
    // Equal neighbours count as sorted, so the bar may stand still but must not move back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.back(), 0.0f);
    EXPECT_EQ(Store().GetInt("COIN"), 20000);
    // The step reaches 2 even though there was no old save to convert, so later boots have nothing
    // left to migrate.
    EXPECT_EQ(SaveMethod::GetMigrateStep(), 2);
}

// The first boot is there to create the default keys. Storing a last cat index of 0 is what sends
// the second boot to PlayScene, and 777 coins differ from the default 20000, so a boot that wrote
// its defaults again would show.
TEST_F(BootTest, StoredPetOpensThePlaySceneAndLaterBootsChangeNothing) {
    StartGame();
    ASSERT_TRUE(RunUntilScene("Making"));
    Store().SetInt("CAT_INDEX_LAST", 0);
    Store().SetInt("COIN", 777);
    Store().SetInt("REGION", 2);
    QuitGame();

    StartGame();
    ASSERT_TRUE(RunUntilScene("PlayScene"));
    EXPECT_EQ(Store().GetInt("COIN"), 777);
    EXPECT_EQ(Store().GetInt("REGION"), 2);
}

TEST_F(BootTest, OldSaveIsConvertedOnceBehindTheMigratingMessage) {
    using platform::StoredValue;
    legacy.values = {
        {"Buy?tag=SoldCollars", StoredValue(std::vector<std::int32_t>{2, 5})},
        {"General?tag=Coin", StoredValue(std::int32_t{4500})},
        {"General?tag=LastCatIndex", StoredValue(std::int32_t{2})},
        {"General?tag=LockedCatIndex", StoredValue(std::int32_t{1})},
        {"BuyHat?tag=7", StoredValue(true)},
        {"BuyHat?tag=8", StoredValue(false)},
        {"C0?tag=Name", StoredValue(std::string("Tama"))},
        {"C1?tag=Shape", StoredValue(std::int32_t{7})},
        {"C2?tag=GotActions", StoredValue(std::vector<std::int32_t>{0, 3})},
        {"UnfixedRoom?tag=2", StoredValue(std::int32_t{1})},
        {"LocationYard?tag=Slot4", StoredValue(std::vector<std::int32_t>{9, 90})},
    };
    StartGame();
    Run(1.0 / 60);
    EXPECT_NE(FindShownWidget(Host().engine(), "migratingMes"), nullptr);
    EXPECT_EQ(FindShownWidget(Host().engine(), "nowLoadingTxt"), nullptr);
    ASSERT_TRUE(RunUntilScene("PlayScene"));

    EXPECT_EQ(SaveMethod::GetMigrateStep(), 2);
    EXPECT_EQ(SaveMethod::GetCoin(), 4500) << "the old coins replace the starting coins";
    EXPECT_EQ(SaveMethod::GetLastCatIndex(), 2);
    EXPECT_EQ(SaveMethod::GetLockedCatIndex(), 1);
    EXPECT_TRUE(SaveMethod::HaveThis_Hat(7));
    // Hat 8 is present in the old save with the value false, so the conversion has to look at the
    // value and not just at the key.
    EXPECT_FALSE(SaveMethod::HaveThis_Hat(8));
    // Collars come from one list of sold ids, {2, 5}, while hats have a key for each id.
    EXPECT_TRUE(SaveMethod::HaveThis_Collar(5));
    EXPECT_FALSE(SaveMethod::HaveThis_Glass(0));
    EXPECT_EQ(SaveMethodCat::GetName(0), "Tama");
    EXPECT_EQ(SaveMethodCat::GetShape(1), 7);
    EXPECT_EQ(SaveMethodCat::GetActions(2), (std::vector<int>{0, 3}));
    // The fallback {99} comes back when the key is absent, so reading an empty list proves that
    // the key was written.
    EXPECT_EQ(Store().LoadIntList("AssignYard.kv3", "Unfixed", {99}), std::vector<int>{}) << "written even empty";
    // The old save keeps the item id in the key: UnfixedRoom with tag 2 becomes the element 2 of
    // the room's list.
    EXPECT_EQ(Store().LoadIntList("AssignRoom.kv3", "Unfixed", {}), (std::vector<int>{2}));
    EXPECT_EQ(Store().LoadIntList("AssignYard.kv3", "Slot4", {}), (std::vector<int>{9, 90}));
    EXPECT_EQ(Store().LoadIntList("AssignYard.kv3", "Slot2", {}), (std::vector<int>{3, 0})) << "boot default kept";

    // The next start neither shows the message nor reads the old save again.
    SaveMethod::SaveCoin(10);
    QuitGame();
    StartGame();
    Run(1.0 / 60);
    EXPECT_EQ(FindShownWidget(Host().engine(), "migratingMes"), nullptr);
    ASSERT_TRUE(RunUntilScene("PlayScene"));
    // The test leaves the old save with its 4500 coins in place, so a second conversion would have
    // overwritten the 10.
    EXPECT_EQ(SaveMethod::GetCoin(), 10);
}

TEST_F(BootTest, StepOneLeftByAnEarlierVersionRunsOnlyTheSecondStep) {
    using platform::StoredValue;
    legacy.values = {
        {"Buy?tag=SoldCollars", StoredValue(std::vector<std::int32_t>{})},
        {"General?tag=Coin", StoredValue(std::int32_t{4500})},
        {"Mission?tag=Col_F", StoredValue(std::int32_t{3})},
    };
    StartGame();
    // Set after StartGame but before a frame has run, so the boot finds step 1 when it comes to
    // look. With step one skipped, the coins stay at the default 20000 and not the old 4500, while
    // the second step still carries Col_F over as 3.
    Store().SetInt("MIGRATE", 1);
    ASSERT_TRUE(RunUntilScene("Making"));
    EXPECT_EQ(SaveMethod::GetCoin(), 20000);
    EXPECT_EQ(Store().LoadInt("Mission.kv3", "Col_F", 0), 3);
    EXPECT_EQ(SaveMethod::GetMigrateStep(), 2);
}

TEST_F(BootTest, TransitToPlayPreloadsAndSwitchesOnlyWhenAsked) {
    StartGame();
    ASSERT_TRUE(RunUntilScene("Making"));
    Run(1.0);
    EXPECT_EQ(SceneName(), "Making") << "the preload waits for Transit";
    auto* transit = Host().engine().FindObjectOfType<TransitToPlay>();
    ASSERT_NE(transit, nullptr);
    ASSERT_TRUE(transit->async);
    // A load that is held back from switching stops at 0.9, so this value after a whole second
    // means the scene is ready and waiting for Transit.
    EXPECT_FLOAT_EQ(transit->async->Progress(), 0.9f);
    transit->Transit();
    // No frame runs between the call and this check, so Transit itself has to show the cover.
    EXPECT_NE(FindShownWidget(Host().engine(), "loadingPanel"), nullptr) << "the cover shows first";
    ASSERT_TRUE(RunUntilScene("PlayScene", 0.5));
}

}  // namespace
}  // namespace purr
