// Typed names stay plain text, and an old save converts file by file: what one broken or
// unreadable file loses, the others still bring over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/TransMethod.h"
#include "platform/device/Device.h"
#include "platform/storage/LegacyStoreFile.h"
#include "platform/storage/Stores.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichText.h"
#include "storage/MakeSaveKey_Load.h"
#include "storage/MigrateData.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

namespace fs = std::filesystem;

// Each pair is what was typed and what a label may show. Two groups of results matter: tags vanish
// without a trace, while a line break, a tab or another control becomes a single space.
TEST(PlainNames, MarkupAndControlsNeverReachALabel) {
    // The third case is a tag wrapped in a tag. Taking out the inner one leaves "<color=red>Tama",
    // which is markup again, so one pass is not enough. "<3 Tama" opens a bracket that is no tag
    // and stays. The last case ends in U+2028, a line separator outside ASCII.
    const std::pair<std::string, std::string> cases[] = {
        {"Tama", "Tama"},
        {"<color=red>Tama</color>", "Tama"},
        {"<<color=red>color=red>Tama", "Tama"},
        {"Ta\nma", "Ta ma"},
        {"Ta\tma\x7f", "Ta ma "},
        {"<3 Tama", "<3 Tama"},
        {"ミケ\xE2\x80\xA8", "ミケ "},
    };
    for (const auto& [typed, shown] : cases) {
        EXPECT_EQ(platform::PlainText(typed), shown) << typed;
        // Shown in a tagged line it keeps the line's colours: one run, no tag of its own.
        EXPECT_EQ(platform::ParseRichText(platform::PlainText(typed), platform::Color{}).size(), 1u) << typed;
    }
}

// Unlike PlainText, which puts a space for a newline, the field drops the character: "Ta\nma"
// gives "Tama" here and "Ta ma" there.
TEST(PlainNames, TheNameFieldTakesNoControlCharacters) {
    platform::InputField field;
    field.SetText("Ta\nma\r\x01");
    EXPECT_EQ(field.text(), "Tama");
    field.SetText("");
    field.Type("Po\x7f");
    // Type appends to what is there, and the rule holds for each piece typed. The bytes C2 85 are
    // U+0085, a control character above ASCII that a test for bytes below 0x20 would let through.
    field.Type("chi\xC2\x85");
    EXPECT_EQ(field.text(), "Pochi");
}

TEST(PlainNames, SpacesAndInvisibleCharactersAloneAreBlank) {
    // Beyond plain spaces and a tab these are the zero width space, the ideographic space, a
    // no-break space with a zero width joiner, and the byte order mark, so an ASCII space test
    // alone is not enough.
    for (const char* blank : {"", " ", "   ", "\t", "\xE2\x80\x8B", "\xE3\x80\x80", "\xC2\xA0\xE2\x80\x8D", "\xEF\xBB\xBF"})
        EXPECT_TRUE(TransMethod::IsBlankText(blank)) << blank;
    for (const char* name : {"a", " a ", "ミケ", "\xE2\x80\x8B" "x", "."})
        EXPECT_FALSE(TransMethod::IsBlankText(name)) << name;
}

// The files of an old save, on disk, as the first version wrote them.
class FileMigrationTest : public ::testing::Test {
  protected:
    // Open must come first, since it sets up the store; the old save's folder must exist before
    // any call to File, because an ofstream creates no directories.
    FileMigrationTest() {
        platform::Device::SetLanguageOverride("en");
        Open();
        fs::create_directories(platform::LegacyStoreFile::FolderOf(data.Path()));
    }
    // Stores keeps raw pointers to members of this fixture, so they are cleared here, before the
    // members themselves are destroyed.
    ~FileMigrationTest() override {
        platform::Stores::SetLegacy(nullptr);
        platform::Stores::SetCurrent(nullptr);
        platform::Device::ResetOverrides();
    }
    // Stands for a start of the game when called again: the database and the old files stay on
    // disk and only the objects are new. The old Storage is destroyed before the new one is built,
    // so that two never hold m.db at once.
    void Open() {
        platform::Stores::SetCurrent(nullptr);
        store.reset();
        store = std::make_unique<platform::Storage>(data.Path() / "m.db");
        platform::Stores::SetCurrent(store.get());
        legacy = std::make_unique<platform::LegacyStoreFile>(data.Path());
        platform::Stores::SetLegacy(legacy.get());
    }
    void File(const std::string& name, const std::string& text) {
        const fs::path p = platform::LegacyStoreFile::FolderOf(data.Path()) / (name + ".kv2");
        // Unreadable may have left a directory under this name, and a stream cannot open that for
        // writing.
        fs::remove_all(p);
        std::ofstream(p, std::ios::binary) << text;
    }
    // A directory fails to read for every user, while a permission bit would not stop a test run
    // as root.
    void Unreadable(const std::string& name) {
        const fs::path p = platform::LegacyStoreFile::FolderOf(data.Path()) / (name + ".kv2");
        fs::remove_all(p);
        fs::create_directories(p);  // there, but nothing to read (as a file we may not open)
    }
    // The order matters. Make writes the boot defaults, PreMigrate puts the old values over them
    // (20000 coins become 4500), and the index repair comes last, when the converted pets are
    // there to be counted.
    void Boot() {
        MakeSaveKey_Load().Make();
        MigrateData().PreMigrate();
        SaveMethod::RepairCatIndices();
    }
    // A whole, readable save that each test then damages by writing over single files.
    // LastCatIndex is the index of the last pet, not a count: 2 goes with C0, C1 and C2.
    void ThreePets() {
        File("General", R"({"Coin": {"int": 4500}, "LastCatIndex": {"int": 2}, "LockedCatIndex": {"int": 1}})");
        File("C0", R"({"Name": {"string": "Tama"}, "Shape": {"int": 2}, "Exp": {"int": 900}})");
        File("C1", R"({"Name": {"string": "Pochi"}, "Shape": {"int": 7}, "Hair": {"int": 2}})");
        File("C2", R"({"Name": {"string": "Mike"}, "Shape": {"int": 4}, "GotActions": {"int_list": [0, 3]}})");
        File("Buy", R"({"SoldCollars": {"int_list": [2, 5]}})");
        File("BuyHat", R"({"7": {"bool": true}})");
    }

    testing::TempFolder data;
    std::unique_ptr<platform::Storage> store;
    std::unique_ptr<platform::LegacyStoreFile> legacy;
};

TEST_F(FileMigrationTest, ABrokenBuyFileStopsNothingElse) {
    ThreePets();
    File("Buy", "{\"SoldCollars\": {\"int_list\": [2, 5");  // cut off
    Boot();
    EXPECT_EQ(SaveMethod::GetCoin(), 4500);
    EXPECT_EQ(SaveMethod::GetLastCatIndex(), 2);
    EXPECT_EQ(SaveMethodCat::GetName(2), "Mike");
    EXPECT_TRUE(SaveMethod::HaveThis_Hat(7));
    // The step is reached although one file gave nothing, so a broken file does not hold the
    // migration back.
    EXPECT_EQ(SaveMethod::GetMigrateStep(), 2);
}

TEST_F(FileMigrationTest, ABrokenGeneralFileStillBringsThePets) {
    ThreePets();
    File("General", "\x01\x02 not json at all");
    Boot();
    // LastCatIndex was lost with General, so 2 can only come from the pet files found, C2 being
    // the highest.
    EXPECT_EQ(SaveMethod::GetLastCatIndex(), 2) << "the old pet files are the pets";
    EXPECT_EQ(SaveMethod::GetLockedCatIndex(), 0);
    EXPECT_EQ(SaveMethodCat::GetName(1), "Pochi");
    // An empty store reads 0 coins, so 20000 shows that the value Make wrote has survived the
    // failed conversion.
    EXPECT_EQ(SaveMethod::GetCoin(), 20000) << "the boot default stands for what was lost";
}

TEST_F(FileMigrationTest, OneBadByteInAPetFileLosesOnlyThatField) {
    ThreePets();
    // "2x" is no valid number, so the reader has to pick up again after Shape: Exp and Stomach
    // stand behind the damage and must still arrive.
    File("C0", "{\"Name\": {\"string\": \"Tama\"}, \"Shape\": {\"int\": 2x}, \"Exp\": {\"int\": 900}, "
               "\"Stomach\": {\"int\": 120}}");
    Boot();
    EXPECT_EQ(SaveMethodCat::GetName(0), "Tama");
    EXPECT_EQ(SaveMethodCat::GetExp(0), 900);
    EXPECT_EQ(SaveMethodCat::GetStomach(0), 120);
    EXPECT_EQ(SaveMethodCat::GetShape(0), 1) << "the damaged shape keeps its default";
}

TEST_F(FileMigrationTest, MistypedListsKeepTheDefaultsAndValuesAreBounded) {
    ThreePets();
    File("C2", R"({"Name": {"string": "Mike"}, "Shape": {"int": 40}, "Hat": {"int": 99}, "Voice": {"int": -4},
                   "Stomach": {"int": 100000}, "GotActions": {"string": "0,3"}, "Serifs": {"int": 5}})");
    Boot();
    // Read straight from the store, because the getters apply ranges of their own and could hide a
    // bad stored value. The fallback -9 is none of the expected results, so a missing key fails
    // too. Shape 40, Hat 99 and Voice -4 end at their defaults, while Stomach 100000 is cut to
    // 300.
    EXPECT_EQ(store->LoadInt("C2.kv3", "Shape", -9), 1);
    EXPECT_EQ(store->LoadInt("C2.kv3", "Hat", -9), -1);
    EXPECT_EQ(store->LoadInt("C2.kv3", "Voice", -9), 0);
    EXPECT_EQ(store->LoadInt("C2.kv3", "Stomach", -9), 300);
    // A list of the wrong type leaves no key at all, so later reads fall back to the getter's
    // default.
    EXPECT_FALSE(store->Exists("C2.kv3", "GotActions"));
    EXPECT_FALSE(store->Exists("C2.kv3", "Serifs"));
}

TEST_F(FileMigrationTest, AFileThatCannotBeReadIsTriedAgainAtTheNextStart) {
    ThreePets();
    Unreadable("BuyHat");
    Unreadable("C1");
    Boot();
    EXPECT_EQ(SaveMethod::GetMigrateStep(), 2);
    EXPECT_FALSE(SaveMethod::HaveThis_Hat(7));
    EXPECT_EQ(SaveMethodCat::GetName(2), "Mike");
    EXPECT_EQ(SaveMethod::GetLastCatIndex(), 2) << "pet 1 waits with its defaults; pet 2 keeps its place";
    // The waiting files are remembered in the new store, pets' file first here, although BuyHat
    // was made unreadable before C1.
    EXPECT_EQ(store->LoadStringList(SaveKey::general, MigrateData::pendingKey, {}),
              (std::vector<std::string>{"C1", "BuyHat"}));
    // Still unreadable at the next start: still waiting.
    Open();
    Boot();
    EXPECT_EQ(store->LoadStringList(SaveKey::general, MigrateData::pendingKey, {}).size(), 2u);
    // Readable again: converted, and nothing else is touched.
    SaveMethod::SaveCoin(777);
    File("BuyHat", R"({"7": {"bool": true}})");
    File("C1", R"({"Name": {"string": "Pochi"}, "Shape": {"int": 7}})");
    Open();
    Boot();
    EXPECT_TRUE(SaveMethod::HaveThis_Hat(7));
    EXPECT_EQ(SaveMethodCat::GetName(1), "Pochi");
    EXPECT_EQ(SaveMethodCat::GetShape(1), 7);
    EXPECT_EQ(SaveMethod::GetCoin(), 777);
    // The fallback {"x"} tells an empty list from a missing key: were the key gone, the read would
    // give {"x"} and the test would fail.
    EXPECT_TRUE(store->LoadStringList(SaveKey::general, MigrateData::pendingKey, {"x"}).empty());
}

}  // namespace
}  // namespace purr
