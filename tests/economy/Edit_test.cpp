// The dress-up editor: owned wear and voices on the locked pet, the change button, the name dialog.
#include <gtest/gtest.h>

#include "creation/DispCatBody.h"
#include "economy/EditNameDialog.h"
#include "pet/CatBody.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/WorldAnchor.h"
#include "tests/economy/EconomyFixture.h"

namespace purr::testing {
namespace {

// Plays the dress-up scene through its shown widgets and compares what they show with what the
// store holds. Every test but the one of CleanName begins with Open, which stores the pets, passes
// through the play scene and then loads the editor. Click presses a button and runs one frame, so
// stored values are read right after it, while checks on the pet's model run a further frame
// first. The reference helpers find their object anew on each call and need the editor scene to be
// loaded.
class EditTest : public EconomyFixture {
protected:
    EditNameDialog& Dialog() { return *E().FindObjectOfType<EditNameDialog>(true); }
    platform::InputField& Field() { return *Dialog().inputField; }
    void SetSlider(const std::string& name, float value) {
        auto* s = platform::FindShownWidget<platform::Slider>(E(), name);
        // A fatal assertion in a helper ends only the helper: with no such slider shown the test
        // goes on and fails again at the values it checks.
        ASSERT_NE(s, nullptr) << name;
        s->SetValue(value);
    }
};

TEST_F(EditTest, AFreshInstallListsTheThreeFreeVoicesWithTheWornOneGreen) {
    Open("Edit", {1, 7});  // a cat and a dog
    ASSERT_TRUE(Click("EnterCategory_Voice"));
    // The first pass looks at pet 0 with voice 0, and the change button then locks pet 1, whose
    // voice is 19. The second press wraps round to pet 0, and the voice picked after the loop
    // relies on that pet being locked.
    for (const char* green : {"ItemBtn_Edit_0", "ItemBtn_Edit_19"}) {
        EXPECT_EQ(ShownButtons("ItemBtn_Edit_"),
                  (std::vector<std::string>{"ItemBtn_Edit_0", "ItemBtn_Edit_1", "ItemBtn_Edit_19"}));
        EXPECT_FALSE(Shown("EditOffBtn")) << "a pet always has a voice";
        for (const std::string& b : ShownButtons("ItemBtn_Edit_"))
            EXPECT_EQ(IsGreen(ColorOf(b)), b == green) << green << " " << b;
        ASSERT_TRUE(Click("changeBtn"));
        EXPECT_EQ(TextOf("EnterCategory_Voice"), "Voices") << "the category stays";
    }
    ASSERT_TRUE(Click("ItemBtn_Edit_1"));
    EXPECT_EQ(SaveMethodCat::GetVoice(0), 1);
    // The pick goes to the locked pet alone; the other one keeps its own voice.
    EXPECT_EQ(SaveMethodCat::GetVoice(1), 19);
    EXPECT_TRUE(IsGreen(ColorOf("ItemBtn_Edit_1"))) << "the mark moves";
    EXPECT_FALSE(IsGreen(ColorOf("ItemBtn_Edit_0")));
}

TEST_F(EditTest, OnlyOwnedWearIsListedAndTheOffButtonStoresMinusOne) {
    Open("Edit", {1});
    // Ownership and the worn hat are stored with the scene already open, so the list has to take
    // them from the store when the category is entered.
    SaveMethod::Save_HaveHat(4);
    SaveMethod::Save_HaveHat(60);
    SaveMethodCat::SaveHat(0, 60);
    ASSERT_TRUE(Click("EnterCategory_Head"));
    EXPECT_EQ(ShownButtons("ItemBtn_Edit_"), (std::vector<std::string>{"ItemBtn_Edit_4", "ItemBtn_Edit_60"}));
    EXPECT_TRUE(IsGreen(ColorOf("ItemBtn_Edit_60")));
    ASSERT_TRUE(Click("ItemBtn_Edit_4"));
    EXPECT_EQ(SaveMethodCat::GetHat(0), 4);
    DispCatBody& disp = *E().FindObjectOfType<DispCatBody>();
    Run(kFrame);
    // Exactly one child means that hat 60 was taken off when 4 was put on, not left beneath it.
    EXPECT_EQ(disp.catBody->hatParent->Children().size(), 1u);
    ASSERT_TRUE(Click("EditOffBtn"));
    EXPECT_EQ(SaveMethodCat::GetHat(0), -1);
    // The value alone would not show that anything was written, so the key itself must be in the
    // pet's file.
    EXPECT_TRUE(Store().Exists(SaveMethodCat::GetFileName(0), "Hat"));
    for (const std::string& b : ShownButtons("ItemBtn_Edit_")) EXPECT_FALSE(IsGreen(ColorOf(b))) << b;
    Run(kFrame);
    EXPECT_EQ(disp.catBody->hatParent->Children().size(), 0u);
}

TEST_F(EditTest, WithThreePetsAndTheLastLockedTheChangeButtonLocksTheFirst) {
    Open("Edit", {1, 7, 3}, 2);
    // The stored index counts from 0 and the label from 1: index 2 of three pets reads 3/3, and
    // index 0 after the wrap reads 1/3.
    EXPECT_EQ(TextOf("catIndexTxt"), "3/3");
    EXPECT_EQ(TextOf("nameTxt"), "Pet2");
    ASSERT_TRUE(Click("changeBtn"));
    EXPECT_EQ(SaveMethod::GetLockedCatIndex(), 0);
    EXPECT_EQ(TextOf("catIndexTxt"), "1/3");
    EXPECT_EQ(TextOf("nameTxt"), "Pet0");
    Run(kFrame);
    EXPECT_FALSE(E().FindObjectOfType<DispCatBody>()->catBody->IsDog());
    ASSERT_TRUE(Click("changeBtn"));
    Run(kFrame);
    EXPECT_TRUE(E().FindObjectOfType<DispCatBody>()->catBody->IsDog()) << "pet 1 is the dog";
}

TEST_F(EditTest, EscLeavesTheListThatIsTheScreenAsItIs) {
    Open("Edit", {1});
    ASSERT_TRUE(Click("EnterCategory_Voice"));
    const std::vector<std::string> rows = ShownButtons("ItemBtn_Edit_");
    // Two empty lists would compare equal below, so there must be rows before the key is pressed.
    ASSERT_FALSE(rows.empty());
    platform::Input::Of(E()).FeedKey(platform::Key::Escape, true);
    Run(kFrame);
    platform::Input::Of(E()).FeedKey(platform::Key::Escape, false);
    Run(kFrame);
    EXPECT_EQ(ShownButtons("ItemBtn_Edit_"), rows);
}

TEST_F(EditTest, OnePetHasNoChangeButton) {
    Open("Edit", {1});
    EXPECT_FALSE(Shown("changeBtn"));
    EXPECT_FALSE(Shown("catIndexTxt"));
}

TEST_F(EditTest, ANewNameAndColourAreStoredAndShowOnThePlayScenesPlate) {
    Open("Edit", {1});
    ASSERT_TRUE(Click("EditNameBtn"));
    EXPECT_EQ(Field().text(), "Pet0");
    Field().SetTextAsTyped("Mochi");
    ASSERT_TRUE(Click("PresetColorBtn_2"));
    // Taken from the field after the press, so the test holds for whatever colour the preset has.
    const platform::Color preset = Field().textColor;
    ASSERT_TRUE(Click("OKBtn"));
    EXPECT_FALSE(Shown("EditNameDialog"));
    EXPECT_EQ(SaveMethodCat::GetName(0), "Mochi");
    // Red and green are compared in the store and blue on the play scene's plate, so the three
    // channels are covered between them.
    EXPECT_EQ(SaveMethodCat::GetNameColor(0).r, preset.r);
    EXPECT_EQ(SaveMethodCat::GetNameColor(0).g, preset.g);
    EXPECT_EQ(TextOf("nameTxt"), "Mochi");
    ASSERT_TRUE(Click("exitBtn"));
    ASSERT_TRUE(RunUntilScene("PlayScene", 10.0));
    Run(0.5);
    // The colour check runs only for a label that reads Mochi; without this flag a missing plate
    // would pass unnoticed.
    bool plate = false;
    for (platform::Widget* w : platform::ShownWidgets(E()))
        if (auto* l = dynamic_cast<platform::Label*>(w); l && l->text == "Mochi") {
            plate = true;
            EXPECT_EQ(l->color.b, preset.b);
        }
    EXPECT_TRUE(plate) << "the plate over the pet shows the new name";
}

TEST_F(EditTest, AnEmptyNameFlashesTheFieldYellowForTwoSecondsAndKeepsTheDialogOpen) {
    Open("Edit", {1});
    ASSERT_TRUE(Click("EditNameBtn"));
    const platform::Color before = Field().backgroundColor;
    // A name of nothing but spaces must be refused just like an empty one.
    for (const char* empty : {"", "   "}) {
        Field().SetTextAsTyped(empty);
        ASSERT_TRUE(Click("OKBtn"));
        EXPECT_TRUE(Shown("OKBtn")) << "the dialog stays";
        EXPECT_EQ(Field().backgroundColor.g, EditNameDialog::kAlertColor.g);
        // Three frames more than the two seconds, so that the flash has surely ended.
        Run(2.05);
        EXPECT_EQ(Field().backgroundColor.g, 1.0f) << "white again 2 s later";
    }
    (void)before;
    EXPECT_EQ(SaveMethodCat::GetName(0), "Pet0");
}

TEST_F(EditTest, ANameIsPlainTextWithinTheLimit) {
    const struct {
        // The cases in turn: tags are dropped and their content kept, outer spaces are trimmed, a
        // tab inside is removed, and twelve kana are cut to ten. A kana takes three bytes in
        // UTF-8, so the cut must fall between characters, here after 30 bytes.
        const char* typed;
        const char* stored;
    } cases[] = {{"<color=#FF0000>Red</color>", "Red"},
                 {"  Tama  ", "Tama"},
                 {"Tab\tName", "TabName"},
                 {"ねこねこねこねこねこねこ", "ねこねこねこねこねこ"}};
    for (const auto& c : cases) EXPECT_EQ(EditNameDialog::CleanName(c.typed), c.stored) << c.typed;
}

TEST_F(EditTest, TheSlidersChangeOneChannelAndTheSamplesShowBothEnds) {
    Open("Edit", {1});
    SaveMethodCat::SaveNameColor(0, {0.2f, 0.4f, 0.6f, 0.5f});
    // The scene is loaded again so that the dialog starts from the colour just stored.
    Load("Edit");
    ASSERT_TRUE(Click("EditNameBtn"));
    EXPECT_FLOAT_EQ(Dialog().slider_g->value, 0.4f);
    SetSlider("slider_r", 0.9f);
    const platform::Color c = Field().textColor;
    EXPECT_FLOAT_EQ(c.r, 0.9f);
    EXPECT_FLOAT_EQ(c.g, 0.4f);
    EXPECT_FLOAT_EQ(c.b, 0.6f);
    // Stored with an alpha of 0.5, yet the field shows it opaque.
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_FLOAT_EQ(Dialog().sample_g0->color.g, 0.0f);
    EXPECT_FLOAT_EQ(Dialog().sample_g1->color.g, 1.0f);
    // A sample sets its own channel to 0 or 1 and takes the others from the current colour: the
    // upper green sample has the red of 0.9 just set.
    EXPECT_FLOAT_EQ(Dialog().sample_g1->color.r, 0.9f);
    EXPECT_FLOAT_EQ(Dialog().sample_b0->color.b, 0.0f);
    ASSERT_TRUE(Click("RandomBtn"));
    const platform::Color r = Field().textColor;
    EXPECT_FLOAT_EQ(Dialog().slider_r->value, r.r) << "random moves the sliders";
    EXPECT_FLOAT_EQ(r.a, 1.0f);
}

}  // namespace
}  // namespace purr::testing
