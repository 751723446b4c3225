// The play screen's dialogs as a player meets them: moving, regions, missions, the rating request,
// the controls page and the help, and how an open dialog keeps touches off the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/device/Device.h"
#include "platform/device/Culture.h"
#include "platform/diag/EventLog.h"
#include "platform/storage/Stores.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Toggle.h"
#include "play/FingerInstruct.h"
#include "play/MissionDialog.h"
#include "play/RateDialog.h"
#include "play/ShowRateDialog.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"
#include "tests/play/PlayScreenFixture.h"

namespace purr {
namespace {

// Drives the play screen by clicking its named widgets, then checks which widgets show, what the
// store holds and what was logged. Seed writes the starting values, so a test or derived fixture
// that needs others sets the fields before it calls OpenPlay. Frames have to run between a change
// in the store and a look at the screen. Logged takes the events out of the log as it searches
// them, so a second call does not find the same event again, and tests drain the log before the
// click they want to examine.
bool Logged(const std::string& kind, const std::string& name) {
    auto events = platform::EventLog::Drain();
    return std::any_of(events.begin(), events.end(),
                       [&](const platform::LoggedEvent& e) { return e.kind == kind && e.name == name; });
}

// Starts with the controls page already read, so it does not open over the dialog under test.
class DialogsTest : public testing::PlayScreenFixture {
  protected:
    // At 0 the first pet is too young for the rating request; the fixtures that want the request
    // raise it to 1800.
    int firstPetExp = 0;
    // One short of the count that asks: the next opening without an advert shows the request and
    // puts the count back to 0.
    int rateCount = 9;
    void Seed() override {
        Store().SetInt(SaveKey::showedControls, 1);  // the controls page is read
        Store().SetInt(SaveKey::RateCount, rateCount);
        Store().Save(SaveMethodCat::GetFileName(0), SaveKey::exp, firstPetExp);
    }
    // The default of -99 tells a key that was never stored from the real values 0, 1 and -1.
    int Pref(const std::string& key) { return Store().GetInt(key, -99); }
};

TEST_F(DialogsTest, TheMoveDialogTakesThePlayerToTheRoomWithTheDoorSoundAndBack) {
    OpenPlay();
    Click("MoveBtn");
    EXPECT_NE(Shown("toRoomBtn"), nullptr);
    EXPECT_EQ(Shown("toYardBtn"), nullptr);
    EXPECT_EQ(TextOf("regionTxt"), "Automatic");
    // Drops what earlier steps logged, so the door sound found below comes from this click.
    platform::EventLog::Drain();
    Click("toRoomBtn");
    EXPECT_EQ(Pref(SaveKey::location), 1);
    EXPECT_TRUE(Logged("effect", "Door"));
    EXPECT_TRUE(Ui().loadingPanel->ActiveSelf());
    Run(1.0);
    ASSERT_EQ(SceneName(), "PlayScene");
    // The move loaded the scene anew, so the screen has to be set up again before its buttons are
    // used.
    EnsureScreen();
    Run(1.0 / 60);
    Click("MoveBtn");
    EXPECT_EQ(Shown("toRoomBtn"), nullptr);
    Click("toYardBtn");
    EXPECT_EQ(Pref(SaveKey::location), 0);
}

TEST_F(DialogsTest, WithoutANetworkTheOnlineButtonOnlyTellsThereIsNoConnection) {
    OpenPlay();
    platform::Device::SetReachabilityOverride(false);
    Click("MoveBtn");
    platform::EventLog::Drain();
    Click("OnlineBtn");
    auto* toast = Host().engine().FindObjectOfType<platform::Toast>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->Text(), "Unable to connect to the internet.");
    EXPECT_EQ(toast->style, platform::ToastStyle::Dark);
    EXPECT_EQ(SceneName(), "PlayScene");
    // Just over three seconds, by which time the toast has removed itself.
    Run(3.1);
    EXPECT_EQ(Host().engine().FindObjectOfType<platform::Toast>(), nullptr);
    // The override is static and outlives the scene, so it is handed back for the tests that
    // follow.
    platform::Device::SetReachabilityOverride(std::nullopt);
}

TEST_F(DialogsTest, TheRegionLabelAndTheTintedButtonAgreeAfterAChangeAndAReopening) {
    OpenPlay();
    Click("MoveBtn");
    Click("regionBtn");
    // Call it only while the region dialog is open: Shown gives null for a hidden button, and the
    // result is dereferenced.
    auto colour = [&](int i) {
        return dynamic_cast<platform::Button*>(Shown("RegionBtn_" + std::to_string(i)))->color;
    };
    EXPECT_EQ(colour(0), platform::ui_colors::kSelected);
    EXPECT_EQ(TextOf("RegionBtn_3"), "Europe");
    Click("RegionBtn_3");
    EXPECT_EQ(Pref(SaveKey::region), 3);
    EXPECT_EQ(Shown("RegionBtn_3"), nullptr) << "the dialog closes";
    EXPECT_EQ(TextOf("regionTxt"), "Europe");
    Click("regionBtn");
    EXPECT_EQ(colour(3), platform::ui_colors::kSelected);
    // The old choice is checked too, since a tint left on it would show two regions as chosen.
    EXPECT_EQ(colour(0), platform::ui_colors::kWhite);
}

TEST_F(DialogsTest, EveryDialogKeepsTouchesOffTheSceneWhileItIsOpen) {
    OpenPlay();
    // A gauge of 600 makes the mission button usable; without it the last opener in the loop could
    // not open its dialog.
    SaveMethodCat::SaveMissionParam(0, 600);
    Run(1.0 / 60);
    EXPECT_FALSE(Ui().IsDialogOpen());
    EXPECT_FALSE(CentreTakenByADialog());
    for (const char* opener : {"MenuBtn", "HelpBtn", "MoveBtn", "MissionBtn"}) {
        SCOPED_TRACE(opener);
        Click(opener);
        EXPECT_TRUE(Ui().IsDialogOpen());
        EXPECT_TRUE(Ui().TouchingUI());
        EXPECT_TRUE(CentreTakenByADialog());
        Click(std::string(opener) == "HelpBtn" ? "CloseHelp" : "CloseBtn");
        EXPECT_FALSE(Ui().IsDialogOpen());
        EXPECT_FALSE(CentreTakenByADialog());
    }
    // Holding this button counts as touching the UI even with no dialog open, until it is let go.
    Ui().RayBlockBtn_Down();
    EXPECT_TRUE(Ui().TouchingUI());
    Ui().RayBlockBtn_Up();
    EXPECT_FALSE(Ui().TouchingUI());
}

TEST_F(DialogsTest, TheMissionButtonWaitsForAFullGaugeAndOnlyOpenCoursesCanBeChosen) {
    OpenPlay();
    // 599 and 600 sit on either side of the limit. The slider shows exactly while the button
    // cannot be used.
    for (const auto& [gauge, usable] : {std::pair{0, false}, {599, false}, {600, true}}) {
        SaveMethodCat::SaveMissionParam(0, gauge);
        Run(1.0 / 60);
        EXPECT_EQ(Interactable("MissionBtn"), usable) << gauge;
        EXPECT_EQ(Shown("missionSlider") != nullptr, !usable) << gauge;
    }
    Click("MissionBtn");
    EXPECT_TRUE(Interactable("ToMissionBtn_Col_F1"));
    // With no course progress stored, the first course alone is open.
    for (int i = 2; i <= 5; ++i) EXPECT_FALSE(Interactable("ToMissionBtn_Col_F" + std::to_string(i))) << i;
    Click("ToMissionBtn_Col_F1");
    EXPECT_EQ(MissionDialog::shareLvName, "Col_F1");
    EXPECT_TRUE(RunUntilScene("Mission", 1.0));
}

TEST_F(DialogsTest, ThreeOpenCoursesMakeThreeUsableButtons) {
    StartGame();
    // Stored before the play screen opens. The value is the number of open courses: 3 opens Col_F1
    // to Col_F3 and leaves the last two shut.
    Store().Save(SaveKey::mission, SaveKey::col_f, 3);
    OpenPlay();
    SaveMethodCat::SaveMissionParam(0, 600);
    Run(1.0 / 60);
    Click("MissionBtn");
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(Interactable("ToMissionBtn_Col_F" + std::to_string(i)), i <= 3) << i;
}

TEST_F(DialogsTest, TheOnlineSwitchShowsAndFlipsTheStoredChoice) {
    OpenPlay();
    Click("MenuBtn");
    EXPECT_EQ(TextOf("OnlineSwitch"), "on") << "on while nothing is stored";
    Click("OnlineSwitch");
    // The stored value runs against its key's name: 1 goes with "off" and 0 with "on".
    EXPECT_EQ(Pref(SaveKey::EnableOnline), 1);
    EXPECT_EQ(TextOf("OnlineSwitch"), "off");
    Click("OnlineSwitch");
    EXPECT_EQ(Pref(SaveKey::EnableOnline), 0);
}

class RateRequestTest : public DialogsTest {
  protected:
    // Set in the constructor, so it is in place before Seed writes it to the store.
    RateRequestTest() { firstPetExp = 1800; }
};

TEST_F(RateRequestTest, TheRequestShowsAtTheFirstCountedOpening) {
    OpenPlay();
    EXPECT_NE(Shown("NoThanksBtn"), nullptr);
    EXPECT_EQ(Pref(SaveKey::RateCount), 0);
}

TEST_F(RateRequestTest, AnAdvertOnTheOpeningPutsTheRequestOffToTheNext) {
    OpenPlay();
    auto& asker = *Host().engine().FindObjectOfType<ShowRateDialog>();
    // The opening itself already asked, as the count was 9; that request must go before the cases
    // are checked.
    Click("NoThanksBtn");
    const struct {
        int countBefore;
        bool advert;
        bool asks;
        int countAfter;
    } cases[] = {{9, true, false, 10}, {10, false, true, 0}, {3, false, false, 4}, {-1, false, false, -1}};
    for (const auto& c : cases) {
        Store().SetInt(SaveKey::RateCount, c.countBefore);
        asker.Show(c.advert);
        Run(1.0 / 60);
        EXPECT_EQ(Shown("NoThanksBtn") != nullptr, c.asks) << c.countBefore;
        EXPECT_EQ(Pref(SaveKey::RateCount), c.countAfter) << c.countBefore;
        // Closed without an answer, so the next case does not see this dialog still open.
        if (c.asks) asker.rateDialog->Close();
    }
}

TEST_F(RateRequestTest, EitherAnswerEndsTheRequestsForGood) {
    for (const char* answer : {"RateBtn", "NoThanksBtn"}) {
        SCOPED_TRACE(answer);
        rateCount = 9;
        // Seed writes 9 over the -1 left by the first answer, so the second round is asked again.
        OpenPlay();
        platform::EventLog::Drain();
        Click(answer);
        EXPECT_EQ(Pref(SaveKey::RateCount), -1);
        EXPECT_EQ(Shown("NoThanksBtn"), nullptr);
        // The store link must be logged for the rating answer and must be absent for the refusal.
        EXPECT_EQ(Logged("link", "https://play.google.com/store/apps/details?id=com.purrloft.game"),
                  std::string(answer) == "RateBtn");
    }
}

TEST_F(DialogsTest, AYoungFirstPetIsNeverAskedAndItsMenuHidesTheRatingButton) {
    OpenPlay();
    EXPECT_EQ(Shown("NoThanksBtn"), nullptr);
    // The count stays at 9: openings with a young first pet are not even counted.
    EXPECT_EQ(Pref(SaveKey::RateCount), 9);
    Click("MenuBtn");
    EXPECT_EQ(Shown("RateBtn"), nullptr);
    EXPECT_NE(Shown("ShareButton"), nullptr);
}

// Does without the DialogsTest seed, which would mark the controls page as read and keep it from
// opening.
class ControlsTest : public testing::PlayScreenFixture {};

TEST_F(ControlsTest, TheControlsPageOpensOnceThenTheFingerHintShowsUntilHelpIsOpened) {
    OpenPlay();
    EXPECT_EQ(Shown("controlsLine0"), nullptr);
    Run(1.0);
    ASSERT_NE(Shown("controlsLine0"), nullptr) << "a second after the scene starts";
    Click("CloseBtn");
    EXPECT_EQ(Store().GetInt(SaveKey::showedControls, 0), 1);
    EXPECT_NE(Shown("fingerInstruction"), nullptr);
    Click("HelpBtn");
    EXPECT_EQ(Shown("fingerInstruction"), nullptr);
    EXPECT_EQ(Shown("OpenControls"), nullptr) << "the hint was up when help opened";
    Click("CloseHelp");
    // Help is opened a second time because the button to the controls page is left out while the
    // finger hint is up, and the first opening removed the hint.
    Click("HelpBtn");
    Click("OpenControls");
    EXPECT_EQ(Shown("helpLine0"), nullptr);
    EXPECT_NE(Shown("controlsLine0"), nullptr);
    Click("CloseBtn");
    EXPECT_EQ(Shown("fingerInstruction"), nullptr) << "only the first closing brings the hint";

    StartGame();
    ASSERT_TRUE(RunUntilScene("PlayScene"));
    EnsureScreen();
    // Longer than the one second the page waits, so it would be showing by now if it were going
    // to.
    Run(1.5);
    EXPECT_EQ(Shown("controlsLine0"), nullptr) << "read once, not shown again";
}

TEST_F(ControlsTest, TheFingerHintBobsWithinItsRange) {
    OpenPlay();
    Run(1.0);
    Click("CloseBtn");
    auto* hint = dynamic_cast<platform::Label*>(Shown("fingerInstruction"));
    ASSERT_NE(hint, nullptr);
    const float start = hint->rect.offset.y;
    float low = start, high = start;
    for (int frame = 0; frame < 240; ++frame) {
        Run(1.0 / 60);
        low = std::min(low, hint->rect.offset.y);
        high = std::max(high, hint->rect.offset.y);
    }
    auto* finger = hint->GetComponent<FingerInstruct>();
    // The furthest the hint moves in one frame. It may turn up to a step early or late at each
    // end, so with a range of 10 and a step of 1 the full swing lies between 18 and 22.
    const float step = finger->speed / 60.0f;
    EXPECT_LT(high - low, 2 * finger->range + 2 * step);
    EXPECT_GT(high - low, 2 * finger->range - 2 * step) << "it went both ways";
}

class DeviceTest : public DialogsTest {
  protected:
    // An older pet, so a rating button missing from the menu is due to the device and not to the
    // pet's age.
    DeviceTest() { firstPetExp = 1800; }
    // Clears the static override even when a test stops early, so later tests see the real device.
    ~DeviceTest() override { platform::DeviceIdentity::SetOverride(std::nullopt); }
};

TEST_F(DeviceTest, WhatTheScreenLeavesOutOnSomeDevices) {
    const struct {
        const char* what;
        const char* lang;
        platform::DeviceIdentity::Override device;
        bool storeLinks;  // the menu's store and network buttons, the other apps, the rating request
        bool dataNote;
    } cases[] = {
        {"a desktop", "en", {"desk", "PC", false}, true, true},
        {"an iPhone", "en", {"phone", "iPhone14,2", true}, true, false},
        {"a P20 lite in Japanese", "ja", {"HWANE", "ANE-LX2J", false}, false, true},
        {"a P20 lite in English", "en", {"HWANE", "ANE-LX2J", false}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        language = c.lang;
        platform::DeviceIdentity::SetOverride(c.device);
        rateCount = 9;
        OpenPlay();
        EXPECT_EQ(Shown("NoThanksBtn") != nullptr, c.storeLinks);
        // The request opens over the screen where it is allowed, so it is answered before the menu
        // is used.
        if (Shown("NoThanksBtn")) Click("NoThanksBtn");
        Click("MenuBtn");
        for (const char* name :
             {"TwitterButton", "ShareButton", "RateBtn", "YouTubeButton", "SubscBtn", "moreAppsBtn"})
            EXPECT_EQ(Shown(name) != nullptr, c.storeLinks) << name;
        EXPECT_NE(Shown("PPButton"), nullptr) << "the privacy policy is always there";
        Click("CloseBtn");
        Click("HelpBtn");
        EXPECT_EQ(Shown("noteForData") != nullptr, c.dataNote);
    }
}

}  // namespace
}  // namespace purr
