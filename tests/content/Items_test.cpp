// The authored furniture and voice records: one for every index the game loads, and the things
// the pets' logic looks for among them.
#include <gtest/gtest.h>

#include <set>

#include "content/items/Items.h"
#include "core/BuyItemData.h"
#include "core/ItemData_Place.h"
#include "core/ItemData_Voice.h"
#include "core/ResData.h"
#include "core/TransData.h"
#include "platform/resources/Resources.h"

namespace purr {
namespace {

using platform::Resources;
using Loc = ItemData_Place::Location;

// Loads the authored item records by path and holds them against the index counts, the shop's
// price tables and the list of placeable entries. The constructor registers the records before
// each test body, then Fixed and Unfixed build a path from a prefix and an index, and voices are
// loaded the same way in place. AllowedIn turns a record's location into a yes or no for yard or
// room. No game runs here: the tests read records and change none.
class ItemsTest : public ::testing::Test {
  protected:
    // gtest builds a new fixture for each test, so within one process this registration is
    // repeated and has to stay harmless when it is.
    ItemsTest() { RegisterItemRecords(); }
    static std::shared_ptr<const ItemData_Place> Fixed(int id) {
        return Resources::Load<ItemData_Place>(ResData::path_placeItemFixed + std::to_string(id));
    }
    static std::shared_ptr<const ItemData_Place> Unfixed(int id) {
        return Resources::Load<ItemData_Place>(ResData::path_placeItemUnfixed + std::to_string(id));
    }
    // Common passes for both places; otherwise the location must match: an Indoor item gives false
    // with yard true and true with yard false.
    static bool AllowedIn(const ItemData_Place& item, bool yard) {
        return item.location == Loc::Common || item.location == (yard ? Loc::Outdoor : Loc::Indoor);
    }
};

TEST_F(ItemsTest, ARecordForEveryIndexAndNoneBeyond) {
    for (int i = 0; i < TransData::COUNT_ITEM_FIXED; ++i) ASSERT_NE(Fixed(i), nullptr) << "fixed " << i;
    for (int i = 0; i < TransData::COUNT_ITEM_UNFIXED; ++i) ASSERT_NE(Unfixed(i), nullptr) << "unfixed " << i;
    for (int i = 0; i < TransData::COUNT_ITEM_VOICE; ++i)
        ASSERT_NE(Resources::Load<ItemData_Voice>(ResData::path_voice + std::to_string(i)), nullptr)
            << "voice " << i;
    EXPECT_NE(Resources::Load<ItemData_Voice>(ResData::path_voice + "Purr"), nullptr);

    // Indices start at 0, so COUNT itself is the first one without a record.
    EXPECT_EQ(Fixed(TransData::COUNT_ITEM_FIXED), nullptr);
    EXPECT_EQ(Unfixed(TransData::COUNT_ITEM_UNFIXED), nullptr);
    EXPECT_EQ(Fixed(-1), nullptr);
    // 21 is written out, not taken from COUNT_ITEM_VOICE: raising that count above 21 makes this
    // line contradict the loop above.
    EXPECT_EQ(Resources::Load<ItemData_Voice>(ResData::path_voice + "21"), nullptr);
    // Names are case-sensitive: "Purr" loads and "purr" does not.
    EXPECT_EQ(Resources::Load<ItemData_Voice>(ResData::path_voice + "purr"), nullptr);
    EXPECT_EQ(Resources::Load<ItemData_Voice>(ResData::path_placeItemFixed + "0"), nullptr) << "not a voice";
}

TEST_F(ItemsTest, RecordsReadAlsoAsPlainItems) {
    auto plain = Resources::Load<ItemData>(ResData::path_placeItemFixed + "6");
    ASSERT_NE(plain, nullptr);
    // Same address, so asking for the base type hands out the very record, not a copy.
    EXPECT_EQ(plain.get(), Fixed(6).get());
    EXPECT_NE(Resources::Load<ItemData>(ResData::path_voice + "19"), nullptr);
}

TEST_F(ItemsTest, RecordPricesAgreeWithTheShop) {
    // A price stands both in the record and in the shop's table under the same index; change the
    // two together.
    for (int i = 0; i < TransData::COUNT_ITEM_FIXED; ++i)
        EXPECT_EQ(Fixed(i)->price, BuyItemData::prices_fixedItems[static_cast<size_t>(i)]) << "fixed " << i;
    for (int i = 0; i < TransData::COUNT_ITEM_UNFIXED; ++i)
        EXPECT_EQ(Unfixed(i)->price, BuyItemData::prices_unfixedItems[static_cast<size_t>(i)])
            << "unfixed " << i;
    for (int i = 0; i < TransData::COUNT_ITEM_VOICE; ++i)
        EXPECT_EQ(Resources::Load<ItemData_Voice>(ResData::path_voice + std::to_string(i))->price,
                  BuyItemData::voice_prices[static_cast<size_t>(i)]);
}

TEST_F(ItemsTest, StartersFitWhereTheFirstBootPutsThem) {
    // The boot places fixed 3 and 2 in the yard, 1 and 0 in the room, and unfixed 0 in both.
    for (int id : {2, 3}) EXPECT_TRUE(AllowedIn(*Fixed(id), true)) << "fixed " << id;
    for (int id : {0, 1}) EXPECT_TRUE(AllowedIn(*Fixed(id), false)) << "fixed " << id;
    // Common is the only location AllowedIn accepts for both yard and room.
    EXPECT_EQ(Unfixed(0)->location, Loc::Common);
}

TEST_F(ItemsTest, WhatThePetsLookFor) {
    bool cardboard = false, dogHouse = false;
    for (const PlaceItemEntry& e : PlaceItemEntries()) {
        if (e.name.find("CardboardBox") != std::string::npos) cardboard = e.strollItem;
        if (e.name == "DogHouse") dogHouse = e.strollItem && e.fixed;
    }
    EXPECT_TRUE(cardboard) << "a cardboard box cats can stroll into";
    EXPECT_TRUE(dogHouse) << "a dog house with a stroll area";

    // Each location can get every kind of item a trick needs.
    for (bool yard : {true, false}) {
        std::set<std::string> tags;
        for (const PlaceItemEntry& e : PlaceItemEntries()) {
            // Fixed and unfixed items are numbered separately, so an id means nothing without the
            // entry's fixed flag.
            auto record = e.fixed ? Fixed(e.id) : Unfixed(e.id);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->name, e.name);
            if (AllowedIn(*record, yard)) tags.insert(e.tag);
        }
        // A set counts a tag as 0 or 1, so this asks for at least one such item, not exactly one.
        for (const char* tag : {"ScratchPole", "Bed", "Rug", "LitterBox", "Ball", "Drone"})
            EXPECT_EQ(tags.count(tag), 1u) << tag << (yard ? " in the yard" : " in the room");
        if (!yard) {
            EXPECT_EQ(tags.count("Roomba"), 1u) << "a robot cleaner for the room";
        }
    }
    std::set<std::string> balls;
    for (const PlaceItemEntry& e : PlaceItemEntries())
        if (!e.fixed && e.tag == "Ball") balls.insert(e.name);
    // The whole set is compared: another unfixed item tagged "Ball" under a new name fails here
    // until it is added.
    EXPECT_EQ(balls, (std::set<std::string>{"Ball", "BeachBall"}));
}

TEST_F(ItemsTest, VoicesLineUpWithTheirMotions) {
    for (int i = 0; i < TransData::COUNT_ITEM_VOICE; ++i) {
        auto v = Resources::Load<ItemData_Voice>(ResData::path_voice + std::to_string(i));
        EXPECT_GT(v->vol, 0.0f);
        EXPECT_LE(v->vol, 1.0f);
        EXPECT_GE(v->lagForCryMotion, 0.0f);
        EXPECT_GE(v->lagDog, 0.0f);
        EXPECT_LT(v->lagDog, 1.0f) << "a lag is a fraction of a motion";
        EXPECT_FALSE(v->clip.empty());
    }
    std::set<std::string> clips;
    for (int i = 0; i < TransData::COUNT_ITEM_VOICE; ++i)
        clips.insert(Resources::Load<ItemData_Voice>(ResData::path_voice + std::to_string(i))->clip);
    // The set drops repeats, so two voices sharing a clip would leave it one short of the count.
    EXPECT_EQ(clips.size(), static_cast<size_t>(TransData::COUNT_ITEM_VOICE))
        << "every voice sounds different";
}

}  // namespace
}  // namespace purr
