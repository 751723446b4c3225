// Game-wide state: the boot defaults, their create-if-missing rule, and the accessors' defaults.
#include <gtest/gtest.h>

#include <regex>

#include "core/TransData.h"
#include "platform/storage/Stores.h"
#include "storage/MakeSaveKey_Cat.h"
#include "storage/MakeSaveKey_Load.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

// SetUp starts the game without writing the boot defaults. A test calls Boot itself, so it can
// first prepare the store, or leave it out and see the accessors' own defaults.
class SaveMethodTest : public testing::GameFixture {
protected:
    void SetUp() override { StartGame(); }
    void Boot() { MakeSaveKey_Load().Make(); }
};

TEST_F(SaveMethodTest, FreshInstallGetsEveryDefault) {
    Boot();
    auto& s = Store();
    EXPECT_EQ(s.GetInt("COIN"), 20000);
    EXPECT_EQ(s.GetInt("RATE_COUNT"), 9);
    // The fallback differs from the expected 0, so this proves that the key was written and not
    // just read as absent.
    EXPECT_EQ(s.GetInt("LOCATION", -1), 0);
    for (const char* vol : {"VOL_MUSIC", "VOL_SE", "VOL_VOICE"}) EXPECT_EQ(s.GetFloat(vol), 1.0f) << vol;
    // Boot makes no pet, so the index of the last one stays unset.
    EXPECT_FALSE(s.HasKey("CAT_INDEX_LAST"));
    EXPECT_EQ(s.LoadInt("Mission.kv3", "Col_F", -1), 1);
    EXPECT_TRUE(std::regex_match(SaveMethod::GetPlayerID(), std::regex("[0-9a-f]{32}")));

    // Ownership as created, and as read.
    for (int i = 0; i < TransData::COUNT_ITEM_FIXED; ++i) {
        // Items the player lacks get a key as well, stored as not owned; just 0 to 3 read as
        // owned.
        EXPECT_TRUE(s.Exists("HaveFixed.kv3", std::to_string(i)));
        EXPECT_EQ(SaveMethod::HaveThis_Fixed(i), i < 4) << i;
    }
    for (int i = 0; i < TransData::COUNT_ITEM_COLLAR; ++i) EXPECT_FALSE(SaveMethod::HaveThis_Collar(i));
    for (int i = 0; i < TransData::COUNT_ITEM_BACK; ++i) EXPECT_FALSE(SaveMethod::HaveThis_Back(i));
    for (int i = 0; i < TransData::COUNT_ITEM_UNFIXED; ++i) EXPECT_EQ(SaveMethod::HaveThis_Unfixed(i), i == 0);
    EXPECT_FALSE(s.FileExists("HaveHat.kv3")) << "hats rely on their read default";

    // The four free items placed: 3 and 2 in the yard, 1 and 0 in the room.
    EXPECT_EQ(SaveMethod::GetFixedSlotContent(2), (std::vector<int>{3, 0}));
    EXPECT_EQ(SaveMethod::GetFixedSlotContent(13), (std::vector<int>{2, 0}));
    EXPECT_EQ(SaveMethod::GetFixedSlotContent(0), (std::vector<int>{-1, 0}));
    // The slot accessors take no place argument and follow LOCATION. After this line slot 2 reads
    // the room's file and is empty, though the yard's slot 2 still holds item 3.
    s.SetInt("LOCATION", 1);
    EXPECT_EQ(SaveMethod::GetAssignFileName(), "AssignRoom.kv3");
    EXPECT_EQ(SaveMethod::GetFixedSlotContent(3), (std::vector<int>{1, 0}));
    EXPECT_EQ(SaveMethod::GetFixedSlotContent(15), (std::vector<int>{0, 0}));
    EXPECT_EQ(SaveMethod::GetFixedSlotContent(2), (std::vector<int>{-1, 0}));
    // Empty slots are written too, so both files hold all of Slot0 to Slot15.
    for (int n = 0; n < 16; ++n) {
        EXPECT_TRUE(s.Exists("AssignYard.kv3", "Slot" + std::to_string(n)));
        EXPECT_TRUE(s.Exists("AssignRoom.kv3", "Slot" + std::to_string(n)));
    }
    EXPECT_EQ(SaveMethod::GetAssignedUnfixedList(), (std::vector<int>{0}));
}

// Every value changed here differs from its boot default, so a second Make that wrote over
// existing keys would be seen: coins would return to 20000 and Col_F to 1.
TEST_F(SaveMethodTest, SecondBootKeepsWhatThePlayerChanged) {
    Boot();
    const std::string id = SaveMethod::GetPlayerID();
    SaveMethod::SaveCoin(123);
    Store().SetInt("REGION", 3);
    Store().SetFloat("VOL_MUSIC", 0.25f);
    // Emptying a slot counts as a change as well: item 3 must not be put back at the next boot.
    SaveMethod::Save_FixedSlot(2, {-1, 0});
    Store().Save("Mission.kv3", "Col_F", 4);
    QuitGame();
    StartGame();
    Boot();
    EXPECT_EQ(SaveMethod::GetCoin(), 123);
    EXPECT_EQ(Store().GetInt("REGION"), 3);
    EXPECT_EQ(Store().GetFloat("VOL_MUSIC"), 0.25f);
    EXPECT_EQ(SaveMethod::GetPlayerID(), id);
    EXPECT_EQ(SaveMethod::GetFixedSlotContent(2), (std::vector<int>{-1, 0}));
    EXPECT_EQ(Store().LoadInt("Mission.kv3", "Col_F", 0), 4);
}

// Make takes the last key of an ownership file as the sign that the file is complete and then adds
// nothing to it. Its presence counts, not its value: "18" is stored as false and still keeps "0"
// from being written.
TEST_F(SaveMethodTest, OwnershipFileWithItsLastKeyIsNotRepaired) {
    Store().Save("HaveCollar.kv3", "12", true);
    Store().Save("HaveFixed.kv3", "18", false);
    Boot();
    EXPECT_FALSE(Store().Exists("HaveCollar.kv3", "5"));
    EXPECT_FALSE(Store().Exists("HaveFixed.kv3", "0"));
    EXPECT_TRUE(SaveMethod::HaveThis_Fixed(0)) << "the middle key reads its default";
    EXPECT_TRUE(SaveMethod::HaveThis_Collar(12));
}

// Russian and Ukrainian share region 5, Japanese has 7, and the other languages tried here give 0.
// The language is set before each StartGame, and no Boot is needed, since the number is worked out
// on call.
TEST_F(SaveMethodTest, RegionFollowsTheDeviceLanguage) {
    struct Case { const char* lang; int region; };
    for (Case c : {Case{"ja", 7}, Case{"ru", 5}, Case{"uk", 5}, Case{"en", 0}, Case{"es", 0}, Case{"de", 0}}) {
        language = c.lang;
        StartGame();
        EXPECT_EQ(MakeSaveKey_Load().GetDefaultRegionNum(), c.region) << c.lang;
    }
}

TEST_F(SaveMethodTest, PlayerIdIsVersion4AndMadeOnce) {
    SaveMethod::GeneratePlayerID();
    const std::string id = SaveMethod::GetPlayerID();
    ASSERT_EQ(id.size(), 32u);
    // The id is a UUID without its dashes, so the version is the digit at index 12 and the variant
    // the one at index 16. The variant's two top bits are 10, which leaves 8, 9, a or b.
    EXPECT_EQ(id[12], '4') << "version nibble";
    EXPECT_NE(std::string("89ab").find(id[16]), std::string::npos) << "variant nibble";
    SaveMethod::GeneratePlayerID();
    EXPECT_EQ(SaveMethod::GetPlayerID(), id);

    // A second, empty store stands for another install. The folder is declared first, so it is
    // removed only after the database in it has closed.
    testing::TempFolder other;
    platform::Storage second(other.Path() / "db");
    platform::Stores::SetCurrent(&second);
    SaveMethod::GeneratePlayerID();
    EXPECT_NE(SaveMethod::GetPlayerID(), id);
    // Needed before the block ends: the current store would otherwise still point at a local that
    // is about to be destroyed.
    platform::Stores::SetCurrent(&Store());
}

// Without Boot these are the accessors' own fallbacks, which need not equal what Boot writes:
// coins read 0 here but start at 20000 after a boot.
TEST_F(SaveMethodTest, ReadDefaultsOnAnEmptyStore) {
    EXPECT_EQ(SaveMethod::GetCoin(), 0);
    EXPECT_EQ(SaveMethod::GetPlayerID(), "");
    EXPECT_TRUE(SaveMethod::EnableOnline());
    EXPECT_TRUE(SaveMethod::HaveThis_Voice(19));
    EXPECT_TRUE(SaveMethod::HaveThis_Voice(1));
    EXPECT_FALSE(SaveMethod::HaveThis_Voice(2));
    EXPECT_TRUE(SaveMethod::HaveThis_Fixed(3));
    EXPECT_FALSE(SaveMethod::HaveThis_Fixed(4));
    EXPECT_FALSE(SaveMethod::HaveThis_Hat(0));
    EXPECT_EQ(SaveMethod::GetFixedSlotContent(7), (std::vector<int>{-1, 0}));
    EXPECT_EQ(SaveMethod::GetAssignedUnfixedList(), (std::vector<int>{0}));
    EXPECT_TRUE(SaveMethod::GetMutedPlayers().empty());
    EXPECT_EQ(SaveMethod::GetLockedCatName(), "Max");
    EXPECT_FALSE(SaveMethod::ExistsKv2SoldCollarsKey());
}

TEST_F(SaveMethodTest, CoinsHeartsAndHeartedPlayers) {
    SaveMethod::SaveCoin(1000);
    // 1000 - 1500 gives -500, stored as it is, so a caller has to check the balance before it
    // spends.
    SaveMethod::ChangeCoin(-1500);
    EXPECT_EQ(SaveMethod::GetCoin(), -500) << "no bound here: the shop is the guard";
    SaveMethod::AddHeart();
    SaveMethod::AddHeart();
    EXPECT_EQ(SaveMethod::GetHeart(), 2);
    SaveMethod::AddHeartedPlayers("a");
    SaveMethod::AddHeartedPlayers("b");
    // Adding a player again changes neither the list's length nor its order.
    SaveMethod::AddHeartedPlayers("a");
    EXPECT_EQ(SaveMethod::GetHeartedPlayers(), (std::vector<std::string>{"a", "b"}));
    // The stored number works against its name: 1 turns online play off, and a missing key reads
    // as on.
    Store().SetInt("ENABLE_ONLINE", 1);
    EXPECT_FALSE(SaveMethod::EnableOnline());
}

// The cases sit on both sides of the border: shapes 1 and 5 get voice 0 and trick 0, shapes 6 and
// 11 get voice 19 and no trick.
TEST_F(SaveMethodTest, NewPetRecordDependsOnSpecies) {
    struct Case { int shape; int voice; std::vector<int> actions; };
    for (const Case& c : {Case{1, 0, {0}}, Case{5, 0, {0}}, Case{6, 19, {}}, Case{11, 19, {}}}) {
        const int index = c.shape;  // one pet per case
        // The shape has to be saved before Make, which picks voice and tricks by it. A record that
        // holds only a shape still gets its other fields.
        SaveMethodCat::SaveShape(index, c.shape);
        MakeSaveKey_Cat().Make(index);
        EXPECT_EQ(SaveMethodCat::GetVoice(index), c.voice) << c.shape;
        EXPECT_EQ(SaveMethodCat::GetActions(index), c.actions) << c.shape;
        // The speech list gets a key from the start, where a pet with no record has none.
        EXPECT_TRUE(Store().Exists(SaveMethodCat::GetFileName(index), "Serifs"));
        EXPECT_EQ(SaveMethodCat::GetStomach(index), 50);
        EXPECT_EQ(SaveMethodCat::GetMissionParam(index), 100);
        EXPECT_EQ(SaveMethodCat::GetHat(index), -1);
    }
    // A record is never overwritten by a later spawn.
    SaveMethodCat::SaveExp(1, 999);
    // Pet 1 already has a full record from the first case, so this second Make must leave its 999
    // alone.
    MakeSaveKey_Cat().Make(1);
    EXPECT_EQ(SaveMethodCat::GetExp(1), 999);
}

}  // namespace
}  // namespace purr
