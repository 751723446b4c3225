// Converting an old save: what is copied where, what is skipped, and old values that are not of
// the type this version expects (left alone, as if missing).
#include "storage/MigrateData.h"

#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/storage/Stores.h"
#include "storage/MakeSaveKey_Load.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using platform::StoredValue;
using Ints = std::vector<std::int32_t>;

// Fixture with a real store on a temporary folder and an old save held in memory. Both are
// installed as the global stores that the conversion and the SaveMethod getters use.
class MigrateDataTest : public ::testing::Test {
  protected:
    MigrateDataTest() {
        platform::Stores::SetCurrent(&store);
        platform::Stores::SetLegacy(&legacy);
        platform::Device::SetLanguageOverride("en");
        // Needs the current store installed above, since it writes the defaults there. Tests for
        // skipped values expect exactly these defaults.
        MakeSaveKey_Load().Make();  // the boot makes its defaults first
        // This key marks an old save as present. Without it the conversion copies nothing, so it
        // is set for every test, with an empty list that grants no collars.
        legacy.values[SaveKey::soldCollars_Kv2] = StoredValue(Ints{});
    }
    // The global pointers are cleared before the members they point to are destroyed, so later
    // code cannot reach a dead store.
    ~MigrateDataTest() override {
        platform::Stores::SetLegacy(nullptr);
        platform::Stores::SetCurrent(nullptr);
        platform::Device::ResetOverrides();
    }
    void Old(const std::string& address, StoredValue value) { legacy.values[address] = std::move(value); }
    // A new converter each time, so what has been done already is known only from the stores.
    void Convert() { MigrateData().PreMigrate(); }

    // Declared before the store, so the folder exists when the database is opened and is removed
    // only after the store is gone.
    testing::TempFolder data;
    platform::Storage store{data.Path() / "m.db"};
    testing::MemoryLegacyStore legacy;
};

TEST_F(MigrateDataTest, WithoutTheSignKeyOnlyTheStepIsSet) {
    // Removes the sign key as well. The coins added next must be ignored, yet the step still goes
    // to 2, so the conversion is not tried again.
    legacy.values.clear();
    Old("General?tag=Coin", StoredValue(std::int32_t{4500}));
    Convert();
    EXPECT_EQ(SaveMethod::GetCoin(), 20000);
    EXPECT_EQ(SaveMethod::GetMigrateStep(), 2);
}

TEST_F(MigrateDataTest, DoneIsDone) {
    // The sign key is still present here, so the stored step alone keeps the old coins from being
    // copied.
    store.SetInt("MIGRATE", 2);
    Old("General?tag=Coin", StoredValue(std::int32_t{4500}));
    Convert();
    EXPECT_EQ(SaveMethod::GetCoin(), 20000);
}

TEST_F(MigrateDataTest, GameWideValuesReplaceTheBootDefaults) {
    const auto time = platform::DateTime::FromCivil(2025, 3, 1, 7, 30, 0);
    Old("General?tag=Coin", StoredValue(std::int32_t{4500}));
    Old("General?tag=LastCatIndex", StoredValue(std::int32_t{0}));
    Old("General?tag=LockedCatIndex", StoredValue(std::int32_t{0}));
    Old("General?tag=Time", StoredValue(time));
    Old("Mission?tag=Col_F", StoredValue(std::int32_t{4}));
    Convert();
    EXPECT_EQ(SaveMethod::GetCoin(), 4500);
    EXPECT_EQ(SaveMethod::GetLastCatIndex(), 0);
    // The fallback is an empty date, so a value that was not copied would show as a difference.
    EXPECT_EQ(store.LoadDateTime("General.kv3", "Time", {}), time);
    EXPECT_EQ(store.LoadInt("Mission.kv3", "Col_F", 0), 4);
}

TEST_F(MigrateDataTest, OwnershipWithinWhatTheOldVersionSold) {
    // Ownership is tested on both sides of each limit: hats up to 41, voices up to 11 and collars
    // up to 12 are copied, and the next index is not.
    Old("BuyHat?tag=0", StoredValue(true));
    Old("BuyHat?tag=41", StoredValue(true));
    Old("BuyHat?tag=42", StoredValue(true));  // hats from 42 on came later
    Old("BuyHat?tag=5", StoredValue(false));
    Old("BuyVoice?tag=11", StoredValue(true));
    Old("BuyVoice?tag=12", StoredValue(true));
    Old("BuyFixed?tag=18", StoredValue(true));
    Old("BuyUnfixed?tag=3", StoredValue(true));
    Old("BuyUnfixed?tag=2", StoredValue(std::int32_t{1}));  // not a bool
    // The collars come as one list, unlike the single flags above. Its entries are unsorted, and
    // 13 and -1 must be dropped without spoiling 12 and 0.
    Old("Buy?tag=SoldCollars", StoredValue(Ints{12, 0, 13, -1}));
    Convert();
    EXPECT_TRUE(SaveMethod::HaveThis_Hat(0));
    EXPECT_TRUE(SaveMethod::HaveThis_Hat(41));
    EXPECT_FALSE(SaveMethod::HaveThis_Hat(42));
    EXPECT_FALSE(SaveMethod::HaveThis_Hat(5));
    EXPECT_TRUE(SaveMethod::HaveThis_Voice(11));
    EXPECT_FALSE(SaveMethod::HaveThis_Voice(12));
    EXPECT_TRUE(SaveMethod::HaveThis_Fixed(18));
    EXPECT_TRUE(SaveMethod::HaveThis_Unfixed(3));
    EXPECT_FALSE(SaveMethod::HaveThis_Unfixed(2));
    EXPECT_TRUE(SaveMethod::HaveThis_Collar(0));
    EXPECT_TRUE(SaveMethod::HaveThis_Collar(12));
    // Looks for the key itself, as a getter would also say no for a key stored as false.
    EXPECT_FALSE(store.Exists("HaveCollar.kv3", "13")) << "no keys beyond the catalogue";
    EXPECT_FALSE(store.Exists("HaveCollar.kv3", "-1"));
    // The old data here holds no glasses or backs, so all of them must remain unowned.
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(SaveMethod::HaveThis_Glass(i));
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(SaveMethod::HaveThis_Back(i));
}

TEST_F(MigrateDataTest, AssignmentsOfBothLocations) {
    // Only the value 1 puts an item into the list: the 0 here and the 2 further down leave theirs
    // out.
    Old("UnfixedYard?tag=0", StoredValue(std::int32_t{0}));
    Old("UnfixedRoom?tag=3", StoredValue(std::int32_t{1}));
    Old("UnfixedRoom?tag=1", StoredValue(std::int32_t{1}));
    Old("UnfixedRoom?tag=2", StoredValue(std::int32_t{2}));
    Old("LocationYard?tag=Slot0", StoredValue(Ints{6, 90}));
    // An item of -1 is a valid pair and is copied as it stands. Only the shape of the slot value
    // is judged.
    Old("LocationRoom?tag=Slot15", StoredValue(Ints{-1, 0}));
    Convert();
    // The fallback of 9 tells a stored empty list from a missing one, which would return 9.
    EXPECT_EQ(store.LoadIntList("AssignYard.kv3", "Unfixed", {9}), Ints{}) << "no item shown: an empty list";
    // The result is in index order, although item 3 was entered before item 1.
    EXPECT_EQ(store.LoadIntList("AssignRoom.kv3", "Unfixed", {}), (Ints{1, 3}));
    EXPECT_EQ(store.LoadIntList("AssignYard.kv3", "Slot0", {}), (Ints{6, 90}));
    EXPECT_EQ(store.LoadIntList("AssignYard.kv3", "Slot2", {}), (Ints{3, 0})) << "boot default kept";
    EXPECT_EQ(store.LoadIntList("AssignRoom.kv3", "Slot15", {}), (Ints{-1, 0}));
}

TEST_F(MigrateDataTest, SlotsThatAreNotAnItemAndAnAngleKeepTheDefault) {
    // Three ways to be wrong: no elements, three elements, and text in place of a list. The values
    // expected below are the boot defaults of these slots.
    Old("LocationYard?tag=Slot2", StoredValue(Ints{}));
    Old("LocationYard?tag=Slot13", StoredValue(Ints{5, 0, 7}));
    Old("LocationRoom?tag=Slot3", StoredValue(std::string("1,0")));
    Convert();
    EXPECT_EQ(store.LoadIntList("AssignYard.kv3", "Slot2", {}), (Ints{3, 0}));
    EXPECT_EQ(store.LoadIntList("AssignYard.kv3", "Slot13", {}), (Ints{2, 0}));
    EXPECT_EQ(store.LoadIntList("AssignRoom.kv3", "Slot3", {}), (Ints{1, 0}));
}

TEST_F(MigrateDataTest, PetsUpToTheLastIndexExceptConvertedOnes) {
    // The last index is inclusive: with 1, pets 0 and 1 are considered and 2 is not.
    Old("General?tag=LastCatIndex", StoredValue(std::int32_t{1}));
    Old("C0?tag=Name", StoredValue(std::string("Tama")));
    Old("C0?tag=Voice", StoredValue(std::int32_t{3}));
    Old("C0?tag=Serifs", StoredValue(std::vector<std::string>{"Hi"}));
    Old("C1?tag=Name", StoredValue(std::string("Pochi")));
    Old("C2?tag=Name", StoredValue(std::string("Ghost")));  // beyond the last index
    // The list is empty on purpose: the presence of the key marks a record as converted, not its
    // content. Without it, the name Pochi would replace Kept.
    store.Save("C1.kv3", "Serifs", std::vector<std::string>{});
    store.Save("C1.kv3", "Name", std::string("Kept"));
    Convert();
    EXPECT_EQ(SaveMethodCat::GetName(0), "Tama");
    EXPECT_EQ(SaveMethodCat::GetVoice(0), 3);
    EXPECT_EQ(SaveMethodCat::GetSerifs(0), std::vector<std::string>{"Hi"});
    EXPECT_EQ(SaveMethodCat::GetName(1), "Kept") << "a record with speech lines is this version's";
    EXPECT_FALSE(store.FileExists("C2.kv3"));
    EXPECT_FALSE(store.Exists("C0.kv3", "Exp")) << "missing old fields are left to the spawn";
}

TEST_F(MigrateDataTest, OldValuesOfAnotherTypeAreLeftAlone) {
    // Text is not parsed as a number, even when it reads like one, so the coins stay at the
    // default 20000.
    Old("General?tag=Coin", StoredValue(std::string("4500")));
    Old("General?tag=LastCatIndex", StoredValue(std::int32_t{0}));
    Old("General?tag=Time", StoredValue(std::int32_t{5}));
    Old("Mission?tag=Col_F", StoredValue(true));
    Old("C0?tag=Name", StoredValue(std::int32_t{7}));
    Old("C0?tag=Shape", StoredValue(std::string("9")));
    Old("C0?tag=Exp", StoredValue(std::int32_t{0}));  // a real zero still counts
    Convert();
    EXPECT_EQ(SaveMethod::GetCoin(), 20000);
    // The boot makes no default for the time, so a rejected value leaves the key absent instead of
    // falling back to something.
    EXPECT_FALSE(store.Exists("General.kv3", "Time"));
    EXPECT_EQ(store.LoadInt("Mission.kv3", "Col_F", 0), 1);
    EXPECT_FALSE(store.Exists("C0.kv3", "Name"));
    EXPECT_FALSE(store.Exists("C0.kv3", "Shape"));
    // Checks existence because the value is 0: reading it with a fallback of 0 could not tell a
    // copied zero from a missing one.
    EXPECT_TRUE(store.Exists("C0.kv3", "Exp"));
}

TEST_F(MigrateDataTest, StepOneSkipsTheCountersAndPetIndices) {
    // A stored step of 1 means the first half is done. The old coins and last index must not
    // overwrite what the store holds now, while the pets are still to be copied.
    store.SetInt("MIGRATE", 1);
    store.SetInt("CAT_INDEX_LAST", 0);
    Old("General?tag=Coin", StoredValue(std::int32_t{4500}));
    Old("General?tag=LastCatIndex", StoredValue(std::int32_t{3}));
    Old("C0?tag=Exp", StoredValue(std::int32_t{2000}));
    Convert();
    EXPECT_EQ(SaveMethod::GetCoin(), 20000);
    // The store's own index of 0 wins over the old 3, so progress made since the first step is
    // kept.
    EXPECT_EQ(SaveMethod::GetLastCatIndex(), 0);
    EXPECT_EQ(SaveMethodCat::GetExp(0), 2000) << "the second step still copies the pets";
    EXPECT_EQ(SaveMethod::GetMigrateStep(), 2);
}

}  // namespace
}  // namespace purr
