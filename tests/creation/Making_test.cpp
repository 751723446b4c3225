// Making a pet through the creation screens, as a player clicks them.
#include <gtest/gtest.h>

#include "creation/MakingManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using platform::FindShownWidget;

// Plays the creation screens by clicking named widgets and typing a name, then reads the result
// back from the saved pet records and the coin balance. The screens run from species through
// shape, coat and name to confirm, and each test starts on the first one through OpenMaking. Click
// runs one frame after the press, so the next line already sees the new screen. The later tests
// project the stand into screen space to check that the cards leave the pet in view.
class MakingTest : public testing::GameFixture {
protected:
    // With no pet stored, the start leads to the Making scene by itself; once a pet is stored it
    // leads to the play scene instead, as the further-pet test shows.
    void OpenMaking() {
        StartGame();
        ASSERT_TRUE(RunUntilScene("Making"));
        Run(0.1);  // the screens start
    }
    bool Shown(const std::string& name) { return FindShownWidget(Host().engine(), name) != nullptr; }
    // A widget that is not shown gives a marker text, so a comparison fails with a readable
    // message instead of following a null pointer.
    std::string TextOf(const std::string& name) {
        auto* w = FindShownWidget(Host().engine(), name);
        return w ? w->Text() : "<hidden>";
    }
    // The cast gives null both for a widget that is not shown and for one that is not a button;
    // the ASSERT then leaves the helper before the press.
    void Click(const std::string& name) {
        auto* b = dynamic_cast<platform::Button*>(FindShownWidget(Host().engine(), name));
        ASSERT_NE(b, nullptr) << name << " is not a shown button";
        EXPECT_TRUE(b->Click()) << name;
        Run(1.0 / 60);
    }
    // Works only while the name screen is up, since the field is looked up among the shown
    // widgets. No frame runs here; the next Click runs one.
    void Type(const std::string& text) {
        auto* f = dynamic_cast<platform::InputField*>(FindShownWidget(Host().engine(), "nameField"));
        ASSERT_NE(f, nullptr);
        f->SetTextAsTyped(text);
    }
    MakingManager& Manager() { return *Host().engine().FindObjectOfType<MakingManager>(); }
};

TEST_F(MakingTest, ANewPlayerMakesAShibaNamedRexForFree) {
    OpenMaking();
    EXPECT_EQ(TextOf("navTxt"), "Cat or dog?");
    EXPECT_FALSE(Shown("cancelBuyBtn")) << "no way out before the first pet";
    EXPECT_FALSE(Shown("backBtn"));
    Click("SpeciesBtn_Dog");
    Click("okBtn_arrow");
    EXPECT_EQ(TextOf("navTxt"), "Shape");
    EXPECT_EQ(TextOf("numTxt"), "1 / 6");
    for (const char* expected : {"2 / 6", "3 / 6", "4 / 6"}) {
        Click("RightBtn");
        EXPECT_EQ(TextOf("numTxt"), expected);
    }
    // Dog shapes start at 6, so three steps from position 1 reach position 4, which is shape 6 + 3
    // = 9.
    EXPECT_EQ(Manager().shape, 9);
    Click("okBtn_arrow");
    EXPECT_EQ(TextOf("navTxt"), "Hair");
    EXPECT_EQ(TextOf("numTxt"), "1 / 3");
    Click("RightBtn");
    EXPECT_EQ(TextOf("numTxt"), "2 / 3");
    Click("okBtn_arrow");
    EXPECT_EQ(TextOf("navTxt"), "Name and sex");

    Click("okBtn_arrow");  // no name yet
    EXPECT_EQ(TextOf("navTxt"), "Name and sex") << "an empty name is refused";
    EXPECT_TRUE(Shown("toast"));
    // Just past the alert's 2 s, so it must be gone by now.
    Run(2.1);
    EXPECT_FALSE(Shown("toast")) << "the alert goes after 2 s";

    Type("Rex");
    Click("okBtn_arrow");
    EXPECT_EQ(TextOf("navTxt"), "OK?");
    EXPECT_EQ(TextOf("confirmNameTxt"), "Rex");
    EXPECT_EQ(TextOf("confirmSexTxt"), "♂");
    // The confirm screen has its own button, okBtn_txt, in place of the arrow that leads through
    // the earlier screens.
    EXPECT_FALSE(Shown("okBtn_arrow"));
    Click("okBtn_txt");
    ASSERT_TRUE(RunUntilScene("PlayScene"));
    Run(0.2);

    // Pet indices count from 0, so a last index of 0 means one pet is owned.
    EXPECT_EQ(SaveMethod::GetLastCatIndex(), 0);
    EXPECT_EQ(SaveMethod::GetLockedCatIndex(), 0);
    EXPECT_EQ(SaveMethodCat::GetName(0), "Rex");
    EXPECT_EQ(SaveMethodCat::GetShape(0), 9);
    EXPECT_EQ(SaveMethodCat::GetHair(0), 2);
    EXPECT_EQ(SaveMethodCat::GetSex(0), 0);
    EXPECT_EQ(SaveMethodCat::GetVoice(0), 19) << "made when the play scene spawned the pet";
    EXPECT_TRUE(SaveMethodCat::GetActions(0).empty());
    EXPECT_EQ(SaveMethod::GetCoin(), 20000) << "the first pet is free";
    EXPECT_EQ(Host().engine().FindGameObjectsWithTag("Cat").size(), 1u);
}

TEST_F(MakingTest, AFurtherPetCostsItsPriceAndBecomesTheLockedOne) {
    OpenMaking();
    // Turns the new player into the owner of pet 0, then restarts the game, so that it opens in
    // the play scene and creation is entered for a further, paid pet.
    Store().SetInt("CAT_INDEX_LAST", 0);
    Store().SetInt("COIN", 20000);
    QuitGame();
    StartGame();
    ASSERT_TRUE(RunUntilScene("PlayScene"));
    Host().engine().Scenes().LoadScene("Making");
    Run(0.2);
    ASSERT_EQ(SceneName(), "Making");
    EXPECT_TRUE(Shown("cancelBuyBtn"));
    Click("okBtn_arrow");   // a cat
    Click("okBtn_arrow");   // shape 1
    // One step left from position 1 lands on 11 of 11, which is saved below as hair 10.
    Click("LeftBtn");       // coat wraps to the last one
    EXPECT_EQ(TextOf("numTxt"), "11 / 11");
    Click("okBtn_arrow");
    Type("Mugi");
    Click("femaleToggle");
    Click("okBtn_arrow");
    EXPECT_EQ(TextOf("confirmSexTxt"), "♀");
    // An impatient double press, both before the play scene takes over, pays once.
    auto* ok = dynamic_cast<platform::Button*>(FindShownWidget(Host().engine(), "okBtn_txt"));
    ASSERT_NE(ok, nullptr);
    // Pressed directly and not through Click, which would run a frame between the two presses and
    // could let the scene change come first.
    ok->Click();
    ok->Click();
    ASSERT_TRUE(RunUntilScene("PlayScene"));
    // Index 1 and not 2 shows that the two presses made a single pet.
    EXPECT_EQ(SaveMethod::GetLastCatIndex(), 1);
    EXPECT_EQ(SaveMethod::GetLockedCatIndex(), 1);
    EXPECT_EQ(SaveMethodCat::GetSex(1), 1);
    EXPECT_EQ(SaveMethodCat::GetHair(1), 10);
    // The pet costs 15000: 20000 - 15000 = 5000.
    EXPECT_EQ(SaveMethod::GetCoin(), 5000);
}

TEST_F(MakingTest, ACorgiSkipsTheCoatScreenBothWays) {
    OpenMaking();
    Click("SpeciesBtn_Dog");
    Click("okBtn_arrow");
    Click("LeftBtn");  // 6 wraps back to 11
    EXPECT_EQ(Manager().shape, 11);
    EXPECT_EQ(TextOf("numTxt"), "6 / 6");
    // Shape 11 goes straight from the shape screen to the name screen, and the back button must
    // skip the coat screen in the same way.
    Click("okBtn_arrow");
    EXPECT_EQ(TextOf("navTxt"), "Name and sex");
    Click("backBtn");
    EXPECT_EQ(TextOf("navTxt"), "Shape");
    Click("okBtn_arrow");
    Type("Pippa");
    Click("okBtn_arrow");
    Click("okBtn_txt");
    ASSERT_TRUE(RunUntilScene("PlayScene"));
    // No coat was picked on the way, yet hair 4 is saved for this shape.
    EXPECT_EQ(SaveMethodCat::GetHair(0), 4);
}

TEST_F(MakingTest, GoingBackToTheSpeciesScreenAndPickingCatGivesShapeOne) {
    OpenMaking();
    Click("SpeciesBtn_Dog");
    Click("okBtn_arrow");
    // The first dog shape; it must not survive the change of species below.
    EXPECT_EQ(Manager().shape, 6);
    Click("backBtn");
    EXPECT_EQ(TextOf("navTxt"), "Cat or dog?");
    Click("SpeciesBtn_Cat");
    Click("okBtn_arrow");
    EXPECT_EQ(Manager().shape, 1);
    // Cat shapes count from 0, so shape 1 stands at position 2, while dog shape 6 stands at
    // position 1.
    EXPECT_EQ(TextOf("numTxt"), "2 / 6");
}

TEST_F(MakingTest, TheRussianConfirmScreenFallsBackToOK) {
    // Set before the game starts, so the very first screen is already in Russian.
    language = "ru";
    OpenMaking();
    EXPECT_EQ(TextOf("navTxt"), "Кошка или собака?");
    // Accepts the preselected species, shape and coat in turn to reach the name screen.
    Click("okBtn_arrow");
    Click("okBtn_arrow");
    Click("okBtn_arrow");
    Type("Барсик");
    Click("okBtn_arrow");
    EXPECT_EQ(TextOf("navTxt"), "OK?");
}

}  // namespace
}  // namespace purr

namespace purr {
namespace {

// The preview pet beside the cards: the empty-name alert does not follow the player to the confirm
// screen, and while a card shows the pet stands aside, clear of it, and faces the player.
TEST_F(MakingTest, TheCardsLeaveThePetInSightAndTheAlertStaysOnTheNameScreen) {
    OpenMaking();
    Click("SpeciesBtn_Cat");
    Click("okBtn_arrow");
    Click("okBtn_arrow");
    Click("okBtn_arrow");
    ASSERT_TRUE(Shown("nameField"));
    Click("okBtn_arrow");  // no name yet: the alert
    EXPECT_TRUE(Shown("toast"));
    Type("Tama");
    Click("okBtn_arrow");  // within the alert's 2 s
    ASSERT_TRUE(Shown("confirmCard"));
    // Only two clicks of 1/60 s each have run since the alert came up, so it is gone because the
    // screen changed and not because its 2 s ran out.
    EXPECT_FALSE(Shown("toast"));

    // Gives the stand time to move aside for the card before it is measured.
    Run(1.0);
    platform::Engine& e = Host().engine();
    platform::GameObject* stand = e.Find("Stand");
    ASSERT_NE(stand, nullptr);
    platform::Camera* cam = platform::Camera::Main(e);
    ASSERT_NE(cam, nullptr);
    const glm::vec2 screen = platform::ScreenSize(e);
    const glm::vec3 seen = cam->WorldToScreenPoint(stand->transform().Position(), screen);
    // Left of the card, which starts at the right third of the screen.
    EXPECT_LT(seen.x, screen.x * 0.5f);
    // Keeps the pet from being pushed out at the left edge: on a screen 1000 wide its middle must
    // lie between 150 and 500.
    EXPECT_GT(seen.x, screen.x * 0.15f);
    // The pet's front points at the camera.
    glm::vec3 toCam = cam->transform().Position() - stand->transform().Position();
    // Height is dropped from both directions, so that a camera placed above the pet does not count
    // as the pet looking away.
    toCam.y = 0;
    glm::vec3 facing = stand->transform().Forward();
    facing.y = 0;
    // A dot product of 0.95 between unit vectors allows about 18 degrees of turn.
    EXPECT_GT(glm::dot(glm::normalize(facing), glm::normalize(toCam)), 0.95f);
}

// On every screen the stand and the pet on it are in sight: no button or card lies over its middle,
// its rim either side, or the pet's body and head above it (the species cards used to sit on it).
TEST_F(MakingTest, NoButtonOrCardLiesOverTheStandOrThePetOnAnyScreen) {
    OpenMaking();
    platform::Engine& e = Host().engine();
    // Run once for each screen reached; the trace puts the screen's name into a failure message.
    const auto expectClear = [&](const char* screenName) {
        SCOPED_TRACE(screenName);
        Run(1.0);  // the stand has moved aside for a card by now
        platform::GameObject* stand = e.Find("Stand");
        ASSERT_NE(stand, nullptr);
        platform::Camera* cam = platform::Camera::Main(e);
        ASSERT_NE(cam, nullptr);
        const glm::vec2 screen = platform::ScreenSize(e);
        // Read anew on each call, because the stand's place depends on the screen shown.
        const glm::vec3 at = stand->transform().Position();
        // The offsets are along the world axes, so turning the stand does not move the points:
        // 0.16 to each side for the rim, up to 0.22 above for the head.
        const glm::vec3 points[] = {at, at + glm::vec3(-0.16f, 0, 0), at + glm::vec3(0.16f, 0, 0),
                                    at + glm::vec3(0, 0.1f, 0), at + glm::vec3(0, 0.22f, 0),
                                    at + glm::vec3(-0.12f, 0.12f, 0), at + glm::vec3(0.12f, 0.12f, 0)};
        for (const glm::vec3& p : points) {
            const glm::vec3 s = cam->WorldToScreenPoint(p, screen);
            // A point behind the camera can still project to a place on the screen, so depth is
            // checked before the hit test.
            ASSERT_GT(s.z, 0.0f);
            platform::Widget* over = platform::UiSystem::Of(e).HitTest(glm::vec2(s));
            EXPECT_EQ(over, nullptr) << "at " << s.x << ", " << s.y << " lies "
                                     << (over ? over->gameObject().Name() : std::string());
        }
    };
    expectClear("species");
    Click("SpeciesBtn_Dog");
    expectClear("species, dog picked");
    Click("okBtn_arrow");
    expectClear("shape");
    Click("okBtn_arrow");
    expectClear("coat");
    Click("okBtn_arrow");
    expectClear("name");
    // Without a name the arrow would stay on this screen and the confirm card would not be
    // checked.
    Type("Pochi");
    Click("okBtn_arrow");
    expectClear("confirm");
}

}  // namespace
}  // namespace purr
