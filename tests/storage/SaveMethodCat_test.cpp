// One pet's record: every field's default when nothing was stored, round trips through the file
// "C" + index + ".kv3", and the lookups that follow the locked pet.
#include "storage/SaveMethodCat.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/storage/Stores.h"
#include "storage/SaveMethod.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

// Puts a store of its own behind the static SaveMethodCat functions, which take no store argument
// and work on the current one. No boot runs, so a record holds just what the test saved.
class SaveMethodCatTest : public ::testing::Test {
  protected:
    SaveMethodCatTest() { platform::Stores::SetCurrent(&store); }
    ~SaveMethodCatTest() override { platform::Stores::SetCurrent(nullptr); }

    // The folder is declared before the store and so outlives it: the database is closed before
    // its folder goes.
    testing::TempFolder data;
    platform::Storage store{data.Path() / "pets.db"};
};

// One row per integer field, so that the tests below can run the same checks over all of them. The
// key is the name in the pet's file and need not match the accessor's, as "Mission" with
// GetMissionParam shows.
struct IntField {
    const char* key;
    std::function<int(int)> get;
    std::function<void(int, int)> save;
    // What the getter gives when the key is absent.
    int missing;
};

const IntField kIntFields[] = {
    {"Exp", SaveMethodCat::GetExp, SaveMethodCat::SaveExp, 0},
    {"Sex", SaveMethodCat::GetSex, SaveMethodCat::SaveSex, 0},
    {"Hair", SaveMethodCat::GetHair, SaveMethodCat::SaveHair, 0},
    {"Shape", SaveMethodCat::GetShape, SaveMethodCat::SaveShape, 1},
    {"Stomach", SaveMethodCat::GetStomach, SaveMethodCat::SaveStomach, 50},
    {"Emotion", SaveMethodCat::GetEmotion, SaveMethodCat::SaveEmotion, 50},
    {"Mission", SaveMethodCat::GetMissionParam, SaveMethodCat::SaveMissionParam, 100},
    {"Collar", SaveMethodCat::GetCollar, SaveMethodCat::SaveCollar, -1},
    {"Hat", SaveMethodCat::GetHat, SaveMethodCat::SaveHat, -1},
    {"Glass", SaveMethodCat::GetGlass, SaveMethodCat::SaveGlass, -1},
    {"Back", SaveMethodCat::GetBack, SaveMethodCat::SaveBack, -1},
    {"Voice", SaveMethodCat::GetVoice, SaveMethodCat::SaveVoice, 0},
};

TEST_F(SaveMethodCatTest, MissingRecordReadsItsDefaults) {
    for (const IntField& f : kIntFields) EXPECT_EQ(f.get(3), f.missing) << f.key;
    EXPECT_EQ(SaveMethodCat::GetName(3), "Max");
    EXPECT_EQ(SaveMethodCat::GetNameColor(3), (platform::Color{1, 1, 1, 1}));
    EXPECT_TRUE(SaveMethodCat::GetActions(3).empty());
    EXPECT_TRUE(SaveMethodCat::GetSerifs(3).empty());
    EXPECT_FALSE(store.FileExists("C3.kv3")) << "reading creates nothing";
}

// The value 3 lies inside every field's range, so it must come back unchanged from both the store
// and the getter. 207 is checked in the store alone, as a getter may bound it.
TEST_F(SaveMethodCatTest, EachFieldIsItsOwnKeyInThePetsFile) {
    for (const IntField& f : kIntFields) {
        f.save(2, 3);
        // The fallback -99 is never saved here, so a setter that wrote under another key would be
        // caught.
        EXPECT_EQ(store.LoadInt("C2.kv3", f.key, -99), 3) << f.key;
        EXPECT_EQ(f.get(2), 3) << f.key;
        EXPECT_EQ(f.get(1), f.missing) << f.key << " of another pet";
        // The setters store what they are given; the getters read it within the rules' ranges.
        f.save(2, 207);
        EXPECT_EQ(store.LoadInt("C2.kv3", f.key, -99), 207) << f.key;
        // Back to a value that the getter returns as it is, before the next field's turn.
        f.save(2, 3);
    }
    SaveMethodCat::SaveName(2, "ミケ");
    SaveMethodCat::SaveNameColor(2, {0.2f, 0.4f, 0.6f, 0.8f});
    EXPECT_EQ(store.LoadString("C2.kv3", "Name", ""), "ミケ");
    EXPECT_EQ(SaveMethodCat::GetNameColor(2), (platform::Color{0.2f, 0.4f, 0.6f, 0.8f}));
    EXPECT_EQ(SaveMethodCat::GetFileName(12), "C12.kv3");
}

// Nothing is converted between types: the text "7" does not become shape 7 but reads as the
// default 1, and the number 5 does not become a name. The explicit types on the saved values
// decide what type the store records.
TEST_F(SaveMethodCatTest, ValueOfAnotherTypeReadsAsTheDefault) {
    store.Save("C0.kv3", "Shape", std::string("7"));
    store.Save("C0.kv3", "Name", std::int32_t{5});
    store.Save("C0.kv3", "GotActions", std::vector<std::string>{"1"});
    EXPECT_EQ(SaveMethodCat::GetShape(0), 1);
    EXPECT_EQ(SaveMethodCat::GetName(0), "Max");
    EXPECT_TRUE(SaveMethodCat::GetActions(0).empty());
}

TEST_F(SaveMethodCatTest, LearnedTricksAreWrittenWhole) {
    for (int id = 0; id < 36; ++id)
        EXPECT_FALSE(SaveMethodCat::IsLearnedAction(0, id)) << "no key: nothing learned";
    SaveMethodCat::SaveActions(0, {0, 7, 3});
    EXPECT_TRUE(SaveMethodCat::IsLearnedAction(0, 7));
    EXPECT_FALSE(SaveMethodCat::IsLearnedAction(0, 1));
    // Saving {3} over {0, 7, 3} must drop 0 and 7; a save that merged would leave trick 7 learned.
    SaveMethodCat::SaveActions(0, {3});
    EXPECT_EQ(SaveMethodCat::GetActions(0), std::vector<int>{3}) << "a save replaces the list";
    EXPECT_FALSE(SaveMethodCat::IsLearnedAction(0, 7));
}

TEST_F(SaveMethodCatTest, LockedLookupsFollowTheLockedIndex) {
    SaveMethodCat::SaveName(0, "Sora");
    SaveMethodCat::SaveName(2, "Momo");
    SaveMethodCat::SaveActions(2, {5});
    EXPECT_EQ(SaveMethodCat::GetName_Locked(), "Sora") << "no locked index is pet 0";
    // Written as a raw preference first and through SaveLockedCatIndex below, which shows that the
    // setter and the lookups share this key. The lookups read it at each call, so the name changes
    // at once.
    store.SetInt("CAT_INDEX_LOCKED", 2);
    EXPECT_EQ(SaveMethodCat::GetName_Locked(), "Momo");
    EXPECT_EQ(SaveMethodCat::GetActions_Locked(), std::vector<int>{5});
    SaveMethod::SaveLockedCatIndex(0);
    EXPECT_EQ(SaveMethodCat::GetName_Locked(), "Sora");
    // Pet 2's tricks must not linger after the switch; pet 0 never had any saved.
    EXPECT_TRUE(SaveMethodCat::GetActions_Locked().empty());
}

TEST_F(SaveMethodCatTest, SpeechLinesAreReadFromTheRecord) {
    // Stored directly as a string list, the type GetSerifs expects under this key, with text
    // beyond ASCII to check that the bytes survive.
    store.Save("C1.kv3", "Serifs", std::vector<std::string>{"Hello", "おはよう"});
    EXPECT_EQ(SaveMethodCat::GetSerifs(1), (std::vector<std::string>{"Hello", "おはよう"}));
}

}  // namespace
}  // namespace purr
