// The shop as a player uses it: groups, categories, try-on, the confirm panel and paying.
#include <gtest/gtest.h>

#include <set>

#include "core/BuyItemData.h"
#include "core/ItemData_Place.h"
#include "core/ResData.h"
#include "core/TransData.h"
#include "creation/DispCatBody.h"
#include "economy/BuyList.h"
#include "economy/ItemBtn_Buy.h"
#include "pet/CatBody.h"
#include "platform/diag/EventLog.h"
#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
#include "tests/economy/EconomyFixture.h"

namespace purr::testing {
namespace {

using platform::EventLog;

// Uses the shop through its buttons: a group, then a category, then an item that the display pet
// tries on, then the confirm panel that pays or cancels. Results are read from the saved coins and
// records, from what the display pet wears and from the event log, which keeps toasts and voices.
// Open chooses the scene, the shapes of the owned pets, the locked pet and the coins in units, ten
// of which make one coin on screen. Purchases for the body go to the locked pet's record.
class BuyTest : public EconomyFixture {
protected:
    // Needs the shop scene open, since the object found is used without a null check.
    DispCatBody& Disp() { return *E().FindObjectOfType<DispCatBody>(); }
    // What the display pet wears now: hat, glasses, back item children, collar shown.
    std::vector<size_t> Worn() {
        // The first three counts are children hung on the body, while the collar is one object
        // switched on or off and counts as 1 or 0. So {1, 0, 0, 0} is a hat and nothing else.
        CatBody& b = *Disp().catBody;
        return {b.hatParent->Children().size(), b.glassParent->Children().size(), b.backParent->Children().size(),
                static_cast<size_t>(b.ring->ActiveSelf())};
    }
    // Takes the events out of the log and drops those that are not toasts. Tests drain once before
    // the step they check, so that earlier events do not count.
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (const auto& e : EventLog::Drain())
            if (e.kind == "toast") out.push_back(e.name);
        return out;
    }
};

TEST_F(BuyTest, AThousandUnitHatShowsAHundredAndTakesTheLastThousandUnits) {
    Open("Buy", {1}, 0, 1000);
    // 1000 units / 10 = 100 coins; the saved balance and the price table stay in units.
    EXPECT_EQ(TextOf("coinTxt"), "100");
    ASSERT_TRUE(Click("GroupBtn_ForBody"));
    EXPECT_EQ(TextOf("priceTxt"), "100") << "hat 0 costs 1000 units";
    ASSERT_TRUE(Click("ItemBtn_Buy_0"));
    EXPECT_TRUE(Shown("confirmPanel"));
    EXPECT_EQ(TextOf("confirmTxt"), "Buy for 100 coins?");
    EventLog::Drain();
    ASSERT_TRUE(Click("ConfirmOKBtn"));
    // A balance exactly equal to the price is enough: 1000 - 1000 = 0.
    EXPECT_EQ(SaveMethod::GetCoin(), 0);
    EXPECT_TRUE(SaveMethod::HaveThis_Hat(0));
    EXPECT_EQ(TextOf("coinTxt"), "0");
    EXPECT_FALSE(Shown("confirmPanel"));
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Great choice!"});
    auto* sold = platform::FindShownWidget<platform::Button>(E(), "ItemBtn_Buy_0");
    ASSERT_NE(sold, nullptr);
    EXPECT_FALSE(sold->interactable) << "a sold item cannot be chosen again";
}

TEST_F(BuyTest, BuyingHatFivePutsItOnTheLockedPetsRecordAndTheStandPetIsBareAfterwards) {
    // Two pets with the second one locked, so a hat saved to the wrong record would show.
    Open("Buy", {1, 7}, 1, 20000);
    ASSERT_TRUE(Click("GroupBtn_ForBody"));
    ASSERT_TRUE(Click("ItemBtn_Buy_5"));
    EXPECT_EQ(Worn(), (std::vector<size_t>{1, 0, 0, 0})) << "tried on before paying";
    ASSERT_TRUE(Click("ConfirmOKBtn"));
    EXPECT_TRUE(SaveMethod::HaveThis_Hat(5));
    EXPECT_EQ(SaveMethodCat::GetHat(1), 5);
    // -1 is the value for no hat, as 0 is the first hat.
    EXPECT_EQ(SaveMethodCat::GetHat(0), -1);
    EXPECT_EQ(SaveMethod::GetCoin(), 20000 - BuyItemData::hat_prices[5]);
    // The stand pet is undressed by the next frame, although the record keeps the hat.
    Run(kFrame);
    EXPECT_EQ(Worn(), (std::vector<size_t>{0, 0, 0, 0}));
}

TEST_F(BuyTest, EachWearCategoryTriesOnAndCancelTakesItOff) {
    Open("Buy", {1});
    ASSERT_TRUE(Click("GroupBtn_ForBody"));
    // Each row gives the category button, what Worn must return with item 3 tried on, and how many
    // items the list holds.
    const struct {
        const char* category;
        std::vector<size_t> worn;
        size_t buttons;
    } cases[] = {{"EnterCategory_Head", {1, 0, 0, 0}, 70},
                 {"EnterCategory_Glass", {0, 1, 0, 0}, 30},
                 {"EnterCategory_Neck", {0, 0, 0, 1}, 13},
                 {"EnterCategory_Back", {0, 0, 1, 0}, 16}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Click(c.category)) << c.category;
        EXPECT_EQ(ShownButtons("ItemBtn_Buy_").size(), c.buttons) << c.category;
        ASSERT_TRUE(Click("ItemBtn_Buy_3")) << c.category;
        Run(kFrame);
        EXPECT_EQ(Worn(), c.worn) << c.category;
        EXPECT_TRUE(IsGreen(ColorOf("ItemBtn_Buy_3")));
        // Closes the panel and undresses the pet, so the next category starts from a bare one.
        ASSERT_TRUE(Click("ConfirmCancelBtn"));
        Run(kFrame);
        EXPECT_EQ(Worn(), (std::vector<size_t>{0, 0, 0, 0})) << c.category;
        EXPECT_FALSE(Shown("confirmPanel"));
    }
    // Four items were tried on and cancelled, and the starting balance is untouched.
    EXPECT_EQ(SaveMethod::GetCoin(), 20000);
}

TEST_F(BuyTest, EscOnAListGoesBackToTheGroupsAsTheBackButtonDoes) {
    Open("Buy", {1});
    ASSERT_TRUE(Click("GroupBtn_ForBody"));
    ASSERT_FALSE(ShownButtons("ItemBtn_Buy_").empty());
    // The key is held for one frame and then released, so the shop sees a single press.
    platform::Input::Of(E()).FeedKey(platform::Key::Escape, true);
    Run(kFrame);
    platform::Input::Of(E()).FeedKey(platform::Key::Escape, false);
    Run(kFrame);
    EXPECT_TRUE(Shown("GroupBtn_ForBody")) << "back on the groups";
    EXPECT_FALSE(Shown("listCard")) << "no empty list card left behind";
}

TEST_F(BuyTest, TooFewCoinsShowTheToastAndStoreNothing) {
    // One unit less than the price of hat 0, the other side of the exact balance tested above.
    Open("Buy", {1}, 0, 999);
    ASSERT_TRUE(Click("GroupBtn_ForBody"));
    ASSERT_TRUE(Click("ItemBtn_Buy_0"));
    EventLog::Drain();
    ASSERT_TRUE(Click("ConfirmOKBtn"));
    EXPECT_EQ(Toasts(), std::vector<std::string>{"You do not have enough coins."});
    EXPECT_TRUE(Shown("confirmPanel")) << "the panel stays open";
    EXPECT_EQ(SaveMethod::GetCoin(), 999);
    // Looks for the entry itself, so even an entry stored as not owned would fail.
    EXPECT_FALSE(Store().Exists("HaveHat.kv3", "0"));
    EXPECT_EQ(SaveMethodCat::GetHat(0), -1);
    // Just past the toast's 1.5 s.
    Run(1.6);
    EXPECT_FALSE(Shown("toastTxt")) << "the toast goes after 1.5 s";
}

TEST_F(BuyTest, ADoubleTapOnOKPaysOnce) {
    Open("Buy", {1}, 0, 20000);
    ASSERT_TRUE(Click("GroupBtn_ForBody"));
    ASSERT_TRUE(Click("ItemBtn_Buy_2"));
    auto* ok = platform::FindShownWidget<platform::Button>(E(), "ConfirmOKBtn");
    ASSERT_NE(ok, nullptr);
    // No frame runs between the two presses, so the first one must itself stop the second from
    // paying.
    ok->Click();
    ok->Click();
    Run(kFrame);
    EXPECT_EQ(SaveMethod::GetCoin(), 20000 - BuyItemData::hat_prices[2]);
}

TEST_F(BuyTest, TheVoiceListHasEighteenVoicesAndPlaysTheChosenOne) {
    Open("Buy", {1});
    ASSERT_TRUE(Click("GroupBtn_ForBody"));
    ASSERT_TRUE(Click("EnterCategory_Voice"));
    const std::vector<std::string> buttons = ShownButtons("ItemBtn_Buy_");
    // Ids 0 to 20 are 21 voices; without the free ones, 0, 1 and 19, 18 are left for sale.
    ASSERT_EQ(buttons.size(), 18u);
    const std::set<std::string> names(buttons.begin(), buttons.end());
    for (const char* free : {"ItemBtn_Buy_0", "ItemBtn_Buy_1", "ItemBtn_Buy_19"}) EXPECT_EQ(names.count(free), 0u);
    EXPECT_EQ(names.count("ItemBtn_Buy_20"), 1u);
    EXPECT_EQ(TextOf("voiceName"), "Cat 3");
    // Clears the log, so a voice found below comes from choosing item 10.
    EventLog::Drain();
    ASSERT_TRUE(Click("ItemBtn_Buy_10"));
    bool heard = false;
    for (const auto& e : EventLog::Drain()) heard |= e.kind == "voice";
    EXPECT_TRUE(heard);
    ASSERT_TRUE(Click("ConfirmOKBtn"));
    EXPECT_EQ(SaveMethodCat::GetVoice(0), 10);
    EXPECT_TRUE(SaveMethod::HaveThis_Voice(10));
}

TEST_F(BuyTest, TheYardListNeverHoldsARoomThingNorTheRoomListAYardThing) {
    Open("Buy", {1});
    ASSERT_TRUE(Click("GroupBtn_ForPlace"));
    EXPECT_FALSE(Disp().body->ActiveSelf()) << "furniture is shown without the pet";
    const struct {
        const char* category;
        ItemData_Place::Location never;
    } cases[] = {{"EnterCategory_Outdoor", ItemData_Place::Location::Indoor},
                 {"EnterCategory_Indoor", ItemData_Place::Location::Outdoor}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Click(c.category));
        // Looked up after the category was clicked, so the rows belong to the list now shown.
        auto& list = *E().FindObjectOfType<BuyList>();
        int commons = 0;
        for (ListItem* row : list.Items()) {
            auto* btn = dynamic_cast<ItemBtn_Buy*>(row);
            ASSERT_NE(btn, nullptr);
            // Fixed and unfixed things have separate id ranges and separate resource paths, so an
            // id names a thing only together with its type. Fixed 5 and unfixed 5 are two records.
            const bool fixed = btn->type == ItemBtn_Buy::Type::FixedItem;
            auto record = platform::Resources::Load<ItemData_Place>(
                (fixed ? ResData::path_placeItemFixed : ResData::path_placeItemUnfixed) + std::to_string(btn->id));
            ASSERT_TRUE(record);
            EXPECT_NE(record->location, c.never) << c.category << " lists " << record->name;
            // Fixed ids 0 to 3 and unfixed id 0 must stay out of the list.
            EXPECT_GE(btn->id, fixed ? 4 : 1) << "the free pieces are not sold";
            // Adds 1 for each thing that fits both places; the check after the loop keeps the test
            // from passing on lists without such things.
            commons += record->location == ItemData_Place::Location::Common;
        }
        EXPECT_GT(commons, 0) << "things for both places are in both lists";
    }
    // The indoor list is still open from the last turn of the loop, and the cushion is in it.
    ASSERT_TRUE(Click("ItemBtn_Buy_5"));  // the cushion, for both places
    ASSERT_TRUE(Click("ConfirmOKBtn"));
    EXPECT_TRUE(SaveMethod::HaveThis_Fixed(5));
    EXPECT_EQ(SaveMethod::GetCoin(), 20000 - BuyItemData::prices_fixedItems[5]);
    // Going back to the groups brings the hidden pet back on the stand.
    ASSERT_TRUE(Click("BackBtn"));
    EXPECT_TRUE(Disp().body->ActiveSelf());
    EXPECT_TRUE(Shown("GroupBtn_ForBody"));
}

TEST_F(BuyTest, ANewPetIsLockedUntilPetZeroHas1800ExperienceAndIsPaidOnlyWhenMade) {
    Open("Buy", {1}, 0, 20000);
    // One point below the limit; the same steps are repeated with 1800 to test both sides of it.
    SaveMethodCat::SaveExp(0, 1799);
    ASSERT_TRUE(Click("GroupBtn_NewCat"));
    EXPECT_TRUE(Shown("lockIcon"));
    EXPECT_FALSE(Click("ItemBtn_Buy_0")) << "locked below level 3";
    // Leaves the list and enters it again, so that it is built with the new experience.
    ASSERT_TRUE(Click("BackBtn"));
    SaveMethodCat::SaveExp(0, 1800);
    ASSERT_TRUE(Click("GroupBtn_NewCat"));
    EXPECT_FALSE(Shown("lockIcon"));
    ASSERT_TRUE(Click("ItemBtn_Buy_0"));
    ASSERT_TRUE(Click("ConfirmOKBtn"));
    ASSERT_TRUE(RunUntilScene("Making"));
    EXPECT_EQ(SaveMethod::GetCoin(), 20000) << "nothing is paid before the pet is made";
    Run(0.2);
    // Cancelling the new pet goes home without paying.
    ASSERT_TRUE(Click("cancelBuyBtn"));
    ASSERT_TRUE(RunUntilScene("PlayScene", 10.0));
    EXPECT_EQ(SaveMethod::GetCoin(), 20000);
    // Cancelling also leaves no second pet behind.
    EXPECT_EQ(SaveMethod::GetLastCatIndex(), 0);
}

TEST_F(BuyTest, AFullHomeRefusesANewPetWithItsToastAndTakesNothing) {
    Open("Buy", {1}, 0, 20000);
    // Enough experience to open the level lock, so that only the full home can refuse the pet.
    SaveMethodCat::SaveExp(0, 1800);
    // Pet 0 comes from Open, so names are saved for 1 to 99, and the last index is 99 for 100
    // pets.
    for (int i = 1; i < TransData::CAT_COUNT_MAX; ++i) SaveMethodCat::SaveName(i, "Pet" + std::to_string(i));
    Store().SetInt(SaveKey::lastCatIndex, TransData::CAT_COUNT_MAX - 1);
    EventLog::Drain();
    ASSERT_TRUE(Click("GroupBtn_NewCat"));
    EXPECT_FALSE(Shown("lockIcon")) << "full is not the level lock";
    ASSERT_TRUE(Click("ItemBtn_Buy_0"));
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Your home is full: 100 pets."});
    EXPECT_FALSE(Shown("ConfirmOKBtn")) << "nothing to confirm";
    // Leaves time for a wrong change to the creation scene to show.
    Run(0.5);
    EXPECT_EQ(SceneName(), "Buy");
    EXPECT_EQ(SaveMethod::GetCoin(), 20000);
    EXPECT_EQ(SaveMethod::GetLastCatIndex(), TransData::CAT_COUNT_MAX - 1);
}

TEST_F(BuyTest, TheHomeButtonGoesBackToThePlayScene) {
    Open("Buy", {1});
    ASSERT_TRUE(Click("exitBtn"));
    ASSERT_TRUE(RunUntilScene("PlayScene", 10.0));
}

}  // namespace
}  // namespace purr::testing
