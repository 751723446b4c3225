// The first version's save files: every type round-trips through the writer and the reader, a
// broken file never stops the game (it reads as missing and is logged once), and an address can
// never reach outside the save folder.
#include "platform/storage/LegacyStoreFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/support/GameFixture.h"

namespace purr::platform {
namespace {

// Checks a reader and a writer of keyed save files against each other and against hand-written
// JSON. Each test gets a fresh temporary folder; text goes in through the writer or straight to
// disk, and the assertions then ask the reader. An address such as General?tag=Coin picks the file
// before the ?tag= and the key after it. Both objects work on the same folder and share no other
// state here, so what the reader sees has come through the file.
class LegacyStoreFileTest : public ::testing::Test {
  protected:
    // Goes around the writer so a test can plant text the writer would not produce. Binary mode
    // keeps line ends as given, and saveName General becomes kv2/General.kv2 under the temporary
    // folder.
    void WriteRaw(const std::string& saveName, const std::string& text) {
        std::filesystem::create_directories(LegacyStoreFile::FolderOf(data.Path()));
        std::ofstream(LegacyStoreFile::FolderOf(data.Path()) / (saveName + ".kv2"), std::ios::binary) << text;
    }
    bool Write(const std::string& address, const StoredValue& value) { return writer.Write(address, value); }

    // Must stay declared before the writer and the reader: members are built in declaration order,
    // and both initialisers call data.Path().
    testing::TempFolder data;
    LegacyStoreWriter writer{data.Path()};
    LegacyStoreFile reader{data.Path()};
};

TEST_F(LegacyStoreFileTest, EveryTypeRoundTrips) {
    // The nonzero low digits would expose a format that rounds the tick count; the second value
    // differs in kind, which must survive as well.
    const DateTime utc{638'700'000'001'234'567, DateTimeKind::Utc};
    const DateTime local{638'700'000'000'000'000, DateTimeKind::Local};
    // The lowest 32-bit value, written as a subtraction because 2147483648 does not fit an int
    // before the minus is applied.
    ASSERT_TRUE(Write("General?tag=Coin", std::int32_t{-2147483647 - 1}));
    ASSERT_TRUE(Write("General?tag=Time", utc));
    ASSERT_TRUE(Write("General?tag=Wall", local));
    ASSERT_TRUE(Write("BuyHat?tag=7", true));
    // Non-ASCII letters, quotes and a line break each need correct encoding inside a JSON string.
    ASSERT_TRUE(Write("C0?tag=Name", std::string("タマ \"Tama\"\n")));
    ASSERT_TRUE(Write("Buy?tag=SoldCollars", std::vector<std::int32_t>{2, 5}));
    ASSERT_TRUE(Write("C0?tag=Serifs", std::vector<std::string>{"Hi", ""}));
    ASSERT_TRUE(Write("C0?tag=GotActions", std::vector<std::int32_t>{}));

    EXPECT_EQ(reader.GetInt("General?tag=Coin", 0), -2147483647 - 1);
    EXPECT_EQ(reader.GetDateTime("General?tag=Time", {}), utc);
    EXPECT_EQ(reader.GetDateTime("General?tag=Wall", {}), local);
    EXPECT_TRUE(reader.GetBool("BuyHat?tag=7", false));
    EXPECT_EQ(reader.GetString("C0?tag=Name", ""), "タマ \"Tama\"\n");
    EXPECT_EQ(reader.GetIntList("Buy?tag=SoldCollars"), (std::vector<std::int32_t>{2, 5}));
    EXPECT_EQ(reader.GetStringList("C0?tag=Serifs"), (std::vector<std::string>{"Hi", ""}));
    EXPECT_TRUE(reader.Exists("C0?tag=GotActions")) << "an empty list is still there";
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "kv2" / "General.kv2"));
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "kv2" / "C0.kv2"));
}

// A stored value is not converted to the type asked for: Coin holds the int 4500, and GetString
// answers "none", not "4500".
TEST_F(LegacyStoreFileTest, MissingAndOtherTypesReadAsTheDefault) {
    ASSERT_TRUE(Write("General?tag=Coin", std::int32_t{4500}));
    EXPECT_FALSE(reader.Exists("General?tag=coin")) << "keys are case sensitive";
    EXPECT_FALSE(reader.Exists("Nothing?tag=Coin"));
    EXPECT_FALSE(reader.Exists("General"));
    EXPECT_EQ(reader.GetString("General?tag=Coin", "none"), "none");
    EXPECT_FALSE(reader.GetBool("General?tag=Coin", false));
    EXPECT_TRUE(reader.GetIntList("General?tag=Coin").empty());
    EXPECT_EQ(reader.GetInt("General?tag=Gone", 9), 9);
}

// The text is typed by hand so the reader is tested apart from the writer; a mistake both shared
// would still pass a round trip.
TEST_F(LegacyStoreFileTest, TheFileFormatAsDocumented) {
    WriteRaw("General", R"({"Coin": {"int": 4500}, "Time": {"datetime": "2026-12-21T08:30:00Z"},
                           "Flags": {"int_list": [1, -2]}, "Who": {"string_list": ["a"]}, "On": {"bool": false}})");
    EXPECT_EQ(reader.GetInt("General?tag=Coin", 0), 4500);
    EXPECT_EQ(reader.GetDateTime("General?tag=Time", {}), DateTime::FromCivil(2026, 12, 21, 8, 30, 0));
    EXPECT_EQ(reader.GetIntList("General?tag=Flags"), (std::vector<std::int32_t>{1, -2}));
    EXPECT_EQ(reader.GetStringList("General?tag=Who"), std::vector<std::string>{"a"});
    EXPECT_TRUE(reader.Exists("General?tag=On"));
    // The default is true, so only the stored false can make this pass.
    EXPECT_FALSE(reader.GetBool("General?tag=On", true));
}

TEST_F(LegacyStoreFileTest, BrokenFilesReadAsMissingAndAreLoggedOnce) {
    const std::pair<const char*, const char*> broken[] = {
        {"Cut", R"({"Coin": {"int": 45)"},
        {"Array", R"([1, 2, 3])"},
        {"Binary", "\x89PNG\r\n\x1a\n\0\0\0"},
        {"Empty", ""},
    };
    // One reader serves all the names, so the single log line is counted per broken file and not
    // once per reader.
    for (auto [name, text] : broken) {
        WriteRaw(name, text);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(reader.Exists(std::string(name) + "?tag=Coin")) << name;
        EXPECT_EQ(reader.GetInt(std::string(name) + "?tag=Coin", 3), 3) << name;
        // A third lookup, with another key, must neither find anything nor log again.
        EXPECT_FALSE(reader.Exists(std::string(name) + "?tag=Other")) << name;
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << name << ": " << log;
        EXPECT_NE(log.find("[legacy]"), std::string::npos) << log;
    }
}

TEST_F(LegacyStoreFileTest, BadEntriesAloneAreMissing) {
    // Each bad entry fails in its own way: 2147483648 is one past the 32-bit maximum, 1.5 is not
    // whole, float is no known type, Two names two types, Bare names none. In Mixed a single wrong
    // element loses the whole list.
    WriteRaw("General", R"({"Coin": {"int": 4500}, "Big": {"int": 2147483648}, "Half": {"int": 1.5},
                           "Float": {"float": 1.5}, "Two": {"int": 1, "bool": true}, "Bare": 7,
                           "When": {"datetime": "yesterday"}, "Mixed": {"int_list": [1, "2"]}})");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(reader.GetInt("General?tag=Coin", 0), 4500);
    for (const char* key : {"Big", "Half", "Float", "Two", "Bare", "When", "Mixed"})
        EXPECT_FALSE(reader.Exists(std::string("General?tag=") + key)) << key;
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Seven bad entries in one file still make one log line.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

// Guards against a reader that remembers too much: first a miss, then an old value, then a deleted
// file. Each change must show at the next read, with the same reader object.
TEST_F(LegacyStoreFileTest, ReaderSeesAFileWrittenAfterItLooked) {
    EXPECT_FALSE(reader.Exists("General?tag=Coin"));
    ASSERT_TRUE(Write("General?tag=Coin", std::int32_t{1}));
    EXPECT_EQ(reader.GetInt("General?tag=Coin", 0), 1);
    ASSERT_TRUE(Write("General?tag=Coin", std::int32_t{2}));  // same size, likely the same time stamp
    EXPECT_EQ(reader.GetInt("General?tag=Coin", 0), 2);
    ASSERT_TRUE(Write("General?tag=LastCatIndex", std::int32_t{2}));
    EXPECT_EQ(reader.GetInt("General?tag=Coin", 0), 2) << "other keys of the file stay";
    std::filesystem::remove(data.Path() / "kv2" / "General.kv2");
    EXPECT_FALSE(reader.Exists("General?tag=Coin"));
}

TEST_F(LegacyStoreFileTest, WriterReplacesABrokenFile) {
    // Nothing in this text can be parsed, so the writer has no entries to carry over and must
    // start the file anew instead of failing.
    WriteRaw("General", "not json");
    ASSERT_TRUE(Write("General?tag=Coin", std::int32_t{10}));
    EXPECT_EQ(reader.GetInt("General?tag=Coin", 0), 10);
}

TEST_F(LegacyStoreFileTest, AddressesNeverLeaveTheSaveFolder) {
    // Covers parent steps, separators, absolute and drive paths, a leading dot, a space, an empty
    // file name and an address with no key part.
    for (const char* bad : {"../General?tag=Coin", "a/b?tag=Coin", "/etc/passwd?tag=x", "..?tag=x",
                            "?tag=Coin", "Gen eral?tag=x", "General", "C:\\x?tag=y", ".hidden?tag=x"}) {
        // Declared inside the loop so each address has to supply its own reason.
        std::string why;
        EXPECT_FALSE(writer.Write(bad, std::int32_t{1}, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
        EXPECT_FALSE(reader.Exists(bad)) << bad;
    }
    // This is where ../General would have landed, one level above the kv2 folder.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "General.kv2"));
    // The key part is free text inside the file.
    EXPECT_TRUE(Write("General?tag=../x", std::int32_t{1}));
    EXPECT_EQ(reader.GetInt("General?tag=../x", 0), 1);
    EXPECT_TRUE(Write("BuyHat?tag=", true)) << "an empty key is a key";
    // The split is at the first ?tag=, so a second one belongs to the key.
    EXPECT_EQ(LegacyStoreFile::SplitAddress("C12?tag=Name?tag=x"),
              (std::optional<std::pair<std::string, std::string>>{{"C12", "Name?tag=x"}}));
}

TEST_F(LegacyStoreFileTest, WriterRefusesTypesTheOldVersionNeverHad) {
    std::string why;
    EXPECT_FALSE(writer.Write("General?tag=Vol", 0.5f, &why));
    EXPECT_FALSE(why.empty());
    // Passes no reason string: that argument is optional and the refusal must work without it.
    EXPECT_FALSE(writer.Write("General?tag=Colour", Color{1, 0, 0, 1}));
    EXPECT_FALSE(reader.Exists("General?tag=Vol"));
}

}  // namespace
}  // namespace purr::platform
