/*
 * Checks the Storage class against real SQLite files in temporary folders, from plain round trips
 * to killed processes and damaged databases. Most tests write through one Storage, then open a
 * second one on the same path, because the writer answers from its own pending writes and memory
 * while the second shows what reached the file. Values travel as StoredValue variants: EdgeValues
 * supplies difficult ones, LoadAs and DefaultOf pair each typed loader with its default, and
 * SameBits decides equality. The failure tests build a bad file or path first, then run Storage
 * inside StorageLogLines to pin down how many lines it logs. Helpers such as MakeRealStore leave
 * known rows that later assertions rely on, so their contents and the expected numbers must change
 * together.
 */
#include "platform/storage/Storage.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <sstream>

#include "tests/support/GameFixture.h"

namespace purr::platform {
namespace {

namespace fs = std::filesystem;
using purr::testing::TempFolder;

constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

// Binary mode keeps the bytes exact. A file that cannot be opened reads as an empty string, so
// comparing results does not tell a missing file from an empty one.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parent folder must already exist, since a stream does not create one, and a failed write
// goes unreported. Truncation rewrites the same file in place, so a process that has it open sees
// the new bytes. The stream closes on return, so a reader that follows finds them complete.
void WriteBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Floats compare by their bits, so that -0.0 and NaN payloads count.
bool SameBits(const StoredValue& a, const StoredValue& b) {
    // Comparing the alternatives first is what allows the std::get calls below, which would throw
    // if b held another type.
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    if (const Color* c = std::get_if<Color>(&a)) {
        // Channels are compared one by one as bits, because == would accept 0.0f for a stored
        // -0.0f, and one of the edge colours has exactly that in its g channel.
        const Color& d = std::get<Color>(b);
        return std::bit_cast<std::uint32_t>(c->r) == std::bit_cast<std::uint32_t>(d.r) &&
               std::bit_cast<std::uint32_t>(c->g) == std::bit_cast<std::uint32_t>(d.g) &&
               std::bit_cast<std::uint32_t>(c->b) == std::bit_cast<std::uint32_t>(d.b) &&
               std::bit_cast<std::uint32_t>(c->a) == std::bit_cast<std::uint32_t>(d.a);
    }
    // The remaining alternatives hold integers, text, booleans or lists of them, where plain
    // equality is already exact.
    return a == b;
}

// Reads a key back through the loader of type `t`, with defaults no stored value in these tests uses.
StoredValue LoadAs(const Storage& s, ValueType t, std::string_view file, std::string_view key) {
    // The defaults here must stay equal to those in DefaultOf, type by type, or the tests that
    // expect a default will fail. The listed cases all return, so the line after the switch is
    // reached just for a value that is none of them.
    switch (t) {
        case ValueType::Int:
            return s.LoadInt(file, key, -777);
        case ValueType::Float:
            return s.LoadFloat(file, key, -7.75f);
        case ValueType::String:
            return s.LoadString(file, key, "default");
        case ValueType::Bool:
            return s.LoadBool(file, key, false);
        case ValueType::Color:
            return s.LoadColor(file, key, Color{0.25f, 0.5f, 0.75f, 0.125f});
        case ValueType::DateTime:
            return s.LoadDateTime(file, key, DateTime{12345, DateTimeKind::Local});
        case ValueType::IntList:
            return s.LoadIntList(file, key, {-7, 7});
        case ValueType::StringList:
            return s.LoadStringList(file, key, {"default"});
    }
    return {};
}

// Gives the value LoadAs returns when nothing readable of that type is stored. Both functions must
// be edited together: changing -777 in one alone would make a correct fallback look like a
// failure.
StoredValue DefaultOf(ValueType t) {
    switch (t) {
        case ValueType::Int:
            return std::int32_t{-777};
        case ValueType::Float:
            return -7.75f;
        case ValueType::String:
            return std::string("default");
        case ValueType::Bool:
            return false;
        case ValueType::Color:
            return Color{0.25f, 0.5f, 0.75f, 0.125f};
        case ValueType::DateTime:
            return DateTime{12345, DateTimeKind::Local};
        case ValueType::IntList:
            return std::vector<std::int32_t>{-7, 7};
        case ValueType::StringList:
            return std::vector<std::string>{"default"};
    }
    return {};
}

// Loops over this array are what cover the loaders, so a new ValueType needs an entry here as well
// as a case in LoadAs and in DefaultOf.
constexpr ValueType kAllTypes[] = {ValueType::Int,     ValueType::Float,     ValueType::String,
                                   ValueType::Bool,    ValueType::Color,     ValueType::DateTime,
                                   ValueType::IntList, ValueType::StringList};

// Builds text for failure messages, not for comparison. Lists show their length alone and floats
// print with the stream's default precision, so two values that differ in bits can print alike.
std::string Describe(const StoredValue& v) {
    std::ostringstream out;
    out << "type " << v.index() << ": ";
    std::visit(
        [&out](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            // The branches must be chosen at compile time: with an ordinary if, the final stream
            // output would have to compile for Color, DateTime and the vectors too.
            if constexpr (std::is_same_v<T, Color>)
                out << x.r << ',' << x.g << ',' << x.b << ',' << x.a;
            else if constexpr (std::is_same_v<T, DateTime>)
                out << x.ticks << '/' << static_cast<int>(x.kind);
            else if constexpr (std::is_same_v<T, std::vector<std::int32_t>> ||
                               std::is_same_v<T, std::vector<std::string>>)
                out << x.size() << " items";
            else
                out << x;
        },
        v);
    return out.str();
}

// Counts the lines this module logged while `body` ran.
int StorageLogLines(const std::function<void()>& body) {
    ::testing::internal::CaptureStderr();
    // The capture swallows stderr while the body runs, and GoogleTest allows one such capture at a
    // time, so the body must not call this function again.
    body();
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::istringstream lines(err);
    int n = 0;
    // Searching backwards from position 0 can match at the start of the line and nowhere else, so
    // a line that mentions the tag further along is not counted.
    for (std::string line; std::getline(lines, line);) n += line.rfind("[storage] ", 0) == 0 ? 1 : 0;
    return n;
}

// Supplies 36 values whose position matters: the reopen test derives the file and key names from
// the index. A value added here is picked up by the reopen test, and by the preference test too if
// it is an int, float or string.
std::vector<StoredValue> EdgeValues() {
    // The explicit length keeps the embedded NUL. Built from the literal alone, the string would
    // end after "a".
    const std::string nul("a\0b", 3);
    return {
        std::int32_t{0},
        std::int32_t{-1},
        std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max(),
        0.1f,
        -0.0f,
        FLT_MAX,
        -FLT_MAX,
        FLT_MIN,
        std::numeric_limits<float>::denorm_min(),
        -1e-40f,  // a denormal
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::bit_cast<float>(0x7fc01234u),  // a NaN with a payload
        std::string(),
        std::string("Max"),
        std::string("ミケ 🐱 Ёлка"),
        nul,
        std::string(100'000, 'x'),
        true,
        false,
        Color{},
        Color{0.1f, -0.0f, FLT_MAX, std::numeric_limits<float>::denorm_min()},
        DateTime{639'335'268'000'000'001, DateTimeKind::Utc},
        DateTime{1, DateTimeKind::Local},
        DateTime{kMaxTicks, DateTimeKind::Local},
        DateTime{std::numeric_limits<std::int64_t>::min(), DateTimeKind::Utc},
        DateTime{std::numeric_limits<std::int64_t>::max(), DateTimeKind::Local},
        std::vector<std::int32_t>{},
        std::vector<std::int32_t>{0},
        std::vector<std::int32_t>{std::numeric_limits<std::int32_t>::min(), -1, 0x01020304,
                                  std::numeric_limits<std::int32_t>::max()},
        std::vector<std::int32_t>(1000, -2),
        std::vector<std::string>{},
        std::vector<std::string>{""},
        std::vector<std::string>{"", "", ""},
        std::vector<std::string>{nul, "ミケ", "", "O'Brien", "'); DROP TABLE saves; --"},
    };
}

// Each test runs in a new fixture object, with its own folder member and hence its own database
// path. The "data" subfolder is not made here: the first Storage creates it, and a test that
// writes the raw file beforehand has to create it itself.
class StorageTest : public ::testing::Test {
  protected:
    fs::path Db() const { return folder.Path() / "data" / "purrloft.db"; }
    TempFolder folder;
};

// Values are checked along two routes after the reopen, first through the listing calls and then
// through the typed loaders, so a fault in one route cannot hide behind the other.
TEST_F(StorageTest, EveryTypeSurvivesCloseAndReopen) {
    const std::vector<StoredValue> values = EdgeValues();
    // Spreads the values over three files so that types are mixed within a file. Index 4, for
    // instance, goes to F1.kv3 under k1004.
    auto fileOf = [](std::size_t i) { return "F" + std::to_string(i % 3) + ".kv3"; };
    auto keyOf = [](std::size_t i) { return "k" + std::to_string(1000 + i); };
    {
        // The inner scope closes the writer before the reader opens, so what is compared below has
        // been through the file and not just through memory.
        Storage s(Db());
        for (std::size_t i = 0; i < values.size(); ++i) s.Save(fileOf(i), keyOf(i), values[i]);
    }
    Storage s(Db());
    EXPECT_TRUE(s.MovedAsideTo().empty());
    std::size_t listed = 0;
    for (const std::string& file : s.AllFiles()) {
        for (const auto& [key, value] : s.AllKeys(file)) {
            // Turns the key back into its index, so "k1004" gives 4 and the check does not depend
            // on the order of the listing. The bound is asserted before the index is used on the
            // vector.
            const std::size_t i = std::stoul(key.substr(1)) - 1000;
            ASSERT_LT(i, values.size());
            EXPECT_EQ(file, fileOf(i));
            EXPECT_TRUE(SameBits(value, values[i]))
                << Describe(values[i]) << " came back as " << Describe(value);
            ++listed;
        }
    }
    // Without this count a row missing from the listing would pass unnoticed, as the loop above
    // checks just what it is given. It matters most for the stored false, which the loader's own
    // default would imitate.
    EXPECT_EQ(listed, values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const StoredValue got = LoadAs(s, TypeOf(values[i]), fileOf(i), keyOf(i));
        EXPECT_TRUE(SameBits(got, values[i])) << Describe(values[i]) << " loaded as " << Describe(got);
    }
}

TEST_F(StorageTest, PreferencesOfEveryKindSurviveReopen) {
    std::vector<std::pair<std::string, StoredValue>> prefs;
    for (const StoredValue& v : EdgeValues()) {
        const ValueType t = TypeOf(v);
        // These are the three types that preferences have setters for. Numbering from 100 keeps
        // the keys at three digits, P100 to P118 for the 19 values, so their sorted order equals
        // the order of insertion. Starting at P0 would sort P10 before P2 and break the comparison
        // by index below.
        if (t == ValueType::Int || t == ValueType::Float || t == ValueType::String)
            prefs.emplace_back("P" + std::to_string(100 + prefs.size()), v);
    }
    {
        Storage s(Db());
        for (const auto& [key, v] : prefs) {
            // A variant holds one alternative at a time, so just one of these three conditions is
            // true for a value and each key is set once.
            if (const auto* i = std::get_if<std::int32_t>(&v)) s.SetInt(key, *i);
            if (const auto* f = std::get_if<float>(&v)) s.SetFloat(key, *f);
            if (const auto* str = std::get_if<std::string>(&v)) s.SetString(key, *str);
        }
        s.EndFrame();
    }
    Storage s(Db());
    const auto all = s.AllPrefs();
    ASSERT_EQ(all.size(), prefs.size());
    for (std::size_t i = 0; i < prefs.size(); ++i) {
        EXPECT_EQ(all[i].first, prefs[i].first);
        EXPECT_TRUE(SameBits(all[i].second, prefs[i].second)) << Describe(prefs[i].second);
        const StoredValue& v = prefs[i].second;
        const std::string& key = prefs[i].first;
        if (const auto* n = std::get_if<std::int32_t>(&v)) {
            EXPECT_EQ(s.GetInt(key, 99), *n);
        }
        // The bits are compared because the list contains a NaN, which is unequal even to itself
        // under ==.
        if (const auto* f = std::get_if<float>(&v)) {
            EXPECT_TRUE(SameBits(s.GetFloat(key, 9.5f), *f));
        }
        if (const auto* str = std::get_if<std::string>(&v)) {
            EXPECT_EQ(s.GetString(key, "def"), *str);
        }
    }
}

// Each stored type is read through every loader: only its own gives the value back.
TEST_F(StorageTest, ReadingAnotherTypeGivesTheDefault) {
    // The values are all forms of one or true, so a loader that converted between types would
    // return something plausible in place of the default and be caught.
    const std::vector<StoredValue> stored = {
        std::int32_t{1},
        1.0f,
        std::string("1"),
        true,
        Color{1, 0, 0, 1},
        DateTime{1, DateTimeKind::Utc},
        std::vector<std::int32_t>{1},
        std::vector<std::string>{"1"},
    };
    Storage s(Db());
    // The variant index differs between the eight values, so each gets a key of its own in the
    // shared file.
    for (const StoredValue& v : stored) s.Save("T.kv3", "k" + std::to_string(v.index()), v);
    for (const StoredValue& v : stored) {
        const std::string key = "k" + std::to_string(v.index());
        // A value of another type still counts as present: Exists answers for the key, while the
        // loaders answer for key and type together.
        EXPECT_TRUE(s.Exists("T.kv3", key));
        for (ValueType t : kAllTypes) {
            const StoredValue expected = t == TypeOf(v) ? v : DefaultOf(t);
            EXPECT_EQ(LoadAs(s, t, "T.kv3", key), expected)
                << "stored " << Describe(v) << ", read as type " << static_cast<int>(t);
        }
    }

    // Preferences follow the same rule, even between numbers: an int 5 is not read as a float, nor
    // 5.0f as an int. The writes are still pending here, so this covers the lookup of values not
    // yet committed.
    s.SetInt("I", 5);
    s.SetFloat("F", 5.0f);
    s.SetString("S", "5");
    EXPECT_EQ(s.GetInt("F", -1), -1);
    EXPECT_EQ(s.GetInt("S", -1), -1);
    EXPECT_EQ(s.GetFloat("I", -1.0f), -1.0f);
    EXPECT_EQ(s.GetFloat("S", -1.0f), -1.0f);
    EXPECT_EQ(s.GetString("I", "def"), "def");
    EXPECT_EQ(s.GetString("F", "def"), "def");
    for (const char* key : {"I", "F", "S"}) EXPECT_TRUE(s.HasKey(key));
}

// Starts from an empty store, where the short forms of the getters give 0 and 0.0f and the others
// give the default passed in.
TEST_F(StorageTest, MissingFilesAndKeysGiveDefaults) {
    Storage s(Db());
    EXPECT_FALSE(s.HasKey("COIN"));
    EXPECT_EQ(s.GetInt("COIN"), 0);
    EXPECT_EQ(s.GetFloat("VOL_MUSIC"), 0.0f);
    EXPECT_EQ(s.GetString("PLAYER_ID", "none"), "none");
    for (ValueType t : kAllTypes) EXPECT_EQ(LoadAs(s, t, "C0.kv3", "Name"), DefaultOf(t));
    // The loads just made must not bring the file into being. A file exists once a key has been
    // saved in it, as the next lines show.
    EXPECT_FALSE(s.FileExists("C0.kv3"));

    s.Save("C0.kv3", "Exp", std::int32_t{3});
    EXPECT_TRUE(s.FileExists("C0.kv3"));
    EXPECT_TRUE(s.Exists("C0.kv3", "Exp"));
    // The same key in another file, and another key in this one, are still missing.
    EXPECT_FALSE(s.FileExists("C1.kv3"));
    EXPECT_FALSE(s.Exists("C1.kv3", "Exp"));
    EXPECT_FALSE(s.Exists("C0.kv3", "Name"));
    EXPECT_EQ(s.LoadInt("C1.kv3", "Exp", 50), 50);
    EXPECT_FALSE(s.HasKey("Exp"));  // the two stores are apart
}

// Follows pending preferences through the ways they become durable: a frame end, a flush and a
// keyed save. A second Storage on the same path serves as the outside observer after each.
TEST_F(StorageTest, PreferenceWritesAreSeenAtOnceAndKeptWhenTheFrameEnds) {
    Storage s(Db());
    s.SetInt("COIN", 20000);
    s.SetString("PLAYER_ID", "abc");
    EXPECT_EQ(s.GetInt("COIN"), 20000);
    EXPECT_TRUE(s.HasKey("PLAYER_ID"));
    {
        // Until the frame ends the writes are the game's own: another reader does not see them.
        Storage other(Db());
        EXPECT_FALSE(other.HasKey("COIN"));
    }
    s.EndFrame();
    {
        Storage other(Db());
        EXPECT_EQ(other.GetInt("COIN"), 20000);
        EXPECT_EQ(other.GetString("PLAYER_ID"), "abc");
    }

    s.SetFloat("VOL_SE", 0.5f);
    s.Flush();
    // The temporary Storage opens, reads and closes within this one expression while s stays open,
    // so two connections to one file have to work side by side.
    EXPECT_EQ(Storage(Db()).GetFloat("VOL_SE"), 0.5f);

    // A deletion is buffered like a write: s stops seeing the key at once, and the file loses it
    // when the frame ends.
    s.DeleteKey("COIN");
    EXPECT_FALSE(s.HasKey("COIN"));
    s.EndFrame();
    EXPECT_FALSE(Storage(Db()).HasKey("COIN"));

    // A keyed save is kept when it returns, and takes the frame's preferences with it.
    s.SetInt("CAT_INDEX_LAST", 2);
    s.Save("C2.kv3", "Name", std::string("Tama"));
    {
        Storage other(Db());
        EXPECT_EQ(other.LoadString("C2.kv3", "Name", ""), "Tama");
        EXPECT_EQ(other.GetInt("CAT_INDEX_LAST", -1), 2);
    }

    // Whatever is still pending when the store closes is kept too.
    s.SetInt("HEART", 7);
}

// A value the game reads every frame comes from memory after its first read, and a write is what
// the next read gives without asking the database; what lands on disk is unchanged.
TEST_F(StorageTest, ReadsAfterTheFirstAndAfterAWriteAskNoQuery) {
    {
        // A separate Storage writes the starting values, so that the one measured below begins
        // with nothing in memory and its first reads have to query.
        Storage s(Db());
        s.Save("C0.kv3", "MissionParam", std::int32_t{40});
        s.SetInt("CAT_INDEX_LAST", 0);
        s.Flush();
    }
    Storage s(Db());
    struct Read {
        const char* what;
        std::function<void()> read;
    };
    // The last entry joins to the same text as the first: "C0.kv" with "3MissionParam" and
    // "C0.kv3" with "MissionParam" both spell C0.kv3MissionParam. A memory keyed on the bare
    // joined text would answer it without a query, and the expected count of 1 would fail. It
    // therefore has to come after the first entry.
    const std::vector<Read> reads = {
        {"a keyed int", [&] { EXPECT_EQ(s.LoadInt("C0.kv3", "MissionParam", -1), 40); }},
        {"a preference", [&] { EXPECT_EQ(s.GetInt("CAT_INDEX_LAST", -1), 0); }},
        {"a missing key", [&] { EXPECT_EQ(s.LoadInt("C0.kv3", "Nothing", -1), -1); }},
        {"a missing preference", [&] { EXPECT_FALSE(s.HasKey("NOTHING")); }},
        // The file's name is part of the key: the same key of another file is its own.
        {"the key in another file", [&] { EXPECT_FALSE(s.Exists("C0.kv", "3MissionParam")); }},
    };
    for (const Read& r : reads) {
        // The counter is compared as a difference, since it keeps running across the entries. It
        // rises by 1 on the first read and stays there for three more, for missing keys as well,
        // so absence must be remembered too.
        const std::uint64_t before = s.QueryCount();
        r.read();
        EXPECT_EQ(s.QueryCount() - before, 1u) << r.what << ", first read";
        for (int frame = 0; frame < 3; ++frame) r.read();
        EXPECT_EQ(s.QueryCount() - before, 1u) << r.what << ", read again";
    }

    // From here to the matching check the count may not move at all. Writes must therefore update
    // memory themselves, replacing remembered absences and remembering deletions, and must not
    // count as queries.
    const std::uint64_t before = s.QueryCount();
    s.Save("C0.kv3", "MissionParam", std::int32_t{41});
    s.SetInt("CAT_INDEX_LAST", 3);
    s.SetString("NOTHING", "now");
    // Deleting straight after setting 3 must leave the key remembered as absent. Dropping the
    // entry instead would make the next read ask the database.
    s.DeleteKey("CAT_INDEX_LAST");
    s.Save("C0.kv3", "Nothing", std::string("text"));
    EXPECT_EQ(s.LoadInt("C0.kv3", "MissionParam", -1), 41);
    EXPECT_FALSE(s.HasKey("CAT_INDEX_LAST"));
    EXPECT_EQ(s.GetInt("CAT_INDEX_LAST", -1), -1);
    EXPECT_EQ(s.GetString("NOTHING"), "now");
    EXPECT_EQ(s.LoadInt("C0.kv3", "Nothing", -1), -1);  // held as a string now
    EXPECT_EQ(s.LoadString("C0.kv3", "Nothing", ""), "text");
    EXPECT_EQ(s.QueryCount(), before);
    s.EndFrame();

    // A second connection confirms that the shortcuts in memory did not change what was written,
    // including the deletion and the replaced absences.
    Storage other(Db());
    EXPECT_EQ(other.LoadInt("C0.kv3", "MissionParam", -1), 41);
    EXPECT_FALSE(other.HasKey("CAT_INDEX_LAST"));
    EXPECT_EQ(other.GetString("NOTHING"), "now");
    EXPECT_EQ(other.LoadString("C0.kv3", "Nothing", ""), "text");
}

// Neither EndFrame nor Flush is called, so the closing of the store is the one thing that can
// commit the value.
TEST_F(StorageTest, ClosingKeepsPendingPreferences) {
    {
        Storage s(Db());
        s.SetInt("HEART", 7);
    }
    EXPECT_EQ(Storage(Db()).GetInt("HEART"), 7);
}

// The committed starting point is COIN at 1000. The batch sets it to 0, so a reader that sees 1000
// sees the state before the batch and one that sees 0 sees the state after it.
TEST_F(StorageTest, ABatchLandsWholeWhenItsOutermostScopeEnds) {
    Storage s(Db());
    s.SetInt("COIN", 1000);
    s.EndFrame();
    {
        SaveBatch outer(s);
        s.SetInt("COIN", 0);
        {
            SaveBatch inner(s);
            s.Save("HaveHat.kv3", "Have5", true);
        }
        // Neither a save, the end of an inner batch, a frame end nor a flush lets half of it out.
        s.Save("C0.kv3", "Hat", 5);
        s.EndFrame();
        s.Flush();
        // This reader opens while the batch is still open and must get the last committed state.
        // It is declared after the outer batch and so is destroyed before it, which means it has
        // closed by the time the batch commits.
        Storage other(Db());
        EXPECT_EQ(other.GetInt("COIN"), 1000);
        EXPECT_FALSE(other.Exists("HaveHat.kv3", "Have5"));
        EXPECT_FALSE(other.Exists("C0.kv3", "Hat"));
        // The game itself sees its own writes at once.
        EXPECT_EQ(s.GetInt("COIN"), 0);
        EXPECT_TRUE(s.LoadBool("HaveHat.kv3", "Have5", false));
    }
    Storage other(Db());
    EXPECT_EQ(other.GetInt("COIN", -1), 0);
    EXPECT_TRUE(other.LoadBool("HaveHat.kv3", "Have5", false));
    EXPECT_EQ(other.LoadInt("C0.kv3", "Hat", -1), 5);
}

TEST_F(StorageTest, AProcessKilledInsideABatchKeepsNoneOfIt) {
    {
        Storage s(Db());
        s.SetInt("COIN", 1000);
    }
    // The first Storage is closed before the fork, because a SQLite connection must not be carried
    // from a parent into its child. The child and the parent each open their own afterwards.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Storage s(Db());
        s.BeginBatch();
        s.SetInt("COIN", 0);
        s.Save("HaveHat.kv3", "Have5", true);
        s.Save("C0.kv3", "Hat", 5);
        // _exit runs no destructors, so the closing commit that Storage normally makes cannot
        // happen. It also keeps the child from running on into the parent's half of the test.
        _exit(0);  // dies with the batch open, as a killed game would
    }
    int status = 0;
    // Waiting guarantees that the child is gone before the file is opened again, so the reads
    // below cannot race with its writes.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    Storage s(Db());
    EXPECT_EQ(s.GetInt("COIN"), 1000);
    EXPECT_FALSE(s.Exists("HaveHat.kv3", "Have5"));
    EXPECT_FALSE(s.Exists("C0.kv3", "Hat"));
}

// A batch committed off the frame: the game reads it at once, the file gets it whole a moment
// later, and whatever the game makes durable after it lands after it, never under it.
TEST_F(StorageTest, AnOffFrameBatchLandsWholeBeforeAnythingWrittenAfterIt) {
    // The step takes the optional itself and not the Storage inside it, so that one case can close
    // the store by resetting it.
    struct Case {
        const char* what;
        std::function<void(std::optional<Storage>&)> next;  // what the game does after the batch
        int coin, stomach;                                  // what the file holds afterwards
        bool hat;
    };
    // Before the batch the file holds COIN 1000 and Stomach 200, and the batch writes 0, 150 and
    // the hat. Each row expects those values with its own write on top: saving Stomach as 7 gives
    // 0 and 7, while setting COIN to 5 gives 5 and 150. If the batch landed last, it would put its
    // own 150 or 0 back over them.
    const Case cases[] = {
        {"a save of the same key", [](auto& s) { s->Save("C0.kv3", "Stomach", 7); }, 0, 7, true},
        {"a preference written and its frame ended",
         [](auto& s) {
             s->SetInt("COIN", 5);
             s->EndFrame();
         },
         5, 150, true},
        {"a plain batch",
         [](auto& s) {
             SaveBatch batch(*s);
             s->Save("C0.kv3", "Stomach", 8);
         },
         0, 8, true},
        {"a flush", [](auto& s) { s->Flush(); }, 0, 150, true},
        {"a dump", [](auto& s) { EXPECT_EQ(s->AllKeys("C0.kv3").size(), 1u); }, 0, 150, true},
        {"the close", [](auto& s) { s.reset(); }, 0, 150, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder. The Storage objects of the previous round are
        // local to the loop body, so they have closed before their files are removed.
        fs::remove_all(Db().parent_path());
        std::optional<Storage> s(std::in_place, Db());
        s->SetInt("COIN", 1000);
        s->Save("C0.kv3", "Stomach", 200);
        s->EndFrame();
        // Taken after the setup has been committed, so that later checks see just the commits
        // caused by the batch and the frame.
        const std::uint64_t commits = s->CommitCount();
        // Holding the commits keeps the batch queued for as long as the checks below need. Without
        // this it could land at any moment, and the reads of the old state from the second
        // connection would be a race.
        s->HoldOffFrameCommits(true);
        {
            SaveBatch batch(*s, Storage::Commit::OffFrame);
            s->SetInt("COIN", 0);
            s->Save("C0.kv3", "Stomach", 150);
            s->Save("HaveHat.kv3", "Have5", true);
        }
        EXPECT_EQ(s->GetInt("COIN", -1), 0);
        EXPECT_EQ(s->LoadInt("C0.kv3", "Stomach", -1), 150);
        EXPECT_TRUE(s->LoadBool("HaveHat.kv3", "Have5", false));
        s->EndFrame();  // a frame that wrote nothing itself does not wait for it
        EXPECT_EQ(s->CommitCount(), commits);
        {
            Storage other(Db());
            EXPECT_EQ(other.GetInt("COIN", -1), 1000);
            EXPECT_EQ(other.LoadInt("C0.kv3", "Stomach", -1), 200);
            EXPECT_FALSE(other.Exists("HaveHat.kv3", "Have5"));
        }
        // The hold is still on at this point, so the step itself has to bring the queued batch to
        // the file, ahead of whatever it writes.
        c.next(s);
        // The closing case leaves the optional empty, so there is no counter left to ask. In the
        // other cases a count of 1 shows that the batch landed as a commit of its own.
        if (s) {
            EXPECT_EQ(s->OffFrameCommitCount(), 1u);
        }
        Storage other(Db());
        EXPECT_EQ(other.GetInt("COIN", -1), c.coin);
        EXPECT_EQ(other.LoadInt("C0.kv3", "Stomach", -1), c.stomach);
        EXPECT_EQ(other.LoadBool("HaveHat.kv3", "Have5", false), c.hat);
    }
}

// Batches handed over one after another, faster than the disk syncs: the frame does not wait for
// the one before, and they land in the order given.
TEST_F(StorageTest, OffFrameBatchesQueueAndLandInOrder) {
    Storage s(Db());
    s.HoldOffFrameCommits(true);
    // Five batches are queued under the hold. Stomach falls from 199 to 195, so a wrong order
    // would leave a higher number in the file.
    for (int minute = 1; minute <= 5; ++minute) {
        SaveBatch batch(s, Storage::Commit::OffFrame);
        s.Save("C0.kv3", "Stomach", 200 - minute);
        s.Save("General.kv3", "Minute", minute);
        // Written in the third batch alone, so the 33 read back at the end shows that a middle
        // batch was neither skipped nor replaced by a later one.
        if (minute == 3) s.Save("C1.kv3", "Stomach", 33);
    }
    EXPECT_EQ(s.OffFrameCommitCount(), 0u);
    EXPECT_EQ(s.LoadInt("C0.kv3", "Stomach", -1), 195);
    s.HoldOffFrameCommits(false);
    // The flush returns once the queue has reached the file. The count of 5 that follows also
    // shows that the batches were not merged into fewer commits.
    s.Flush();
    EXPECT_EQ(s.OffFrameCommitCount(), 5u);
    Storage other(Db());
    EXPECT_EQ(other.LoadInt("C0.kv3", "Stomach", -1), 195);
    EXPECT_EQ(other.LoadInt("General.kv3", "Minute", -1), 5);
    EXPECT_EQ(other.LoadInt("C1.kv3", "Stomach", -1), 33);
}

// Where it cannot go off the frame without splitting writes that belong together, it lands with them.
TEST_F(StorageTest, AnOffFrameBatchInsideAWritingFrameOrABatchLandsWithIt) {
    for (bool insideBatch : {false, true}) {
        SCOPED_TRACE(insideBatch ? "inside a batch" : "in a frame that wrote");
        fs::remove_all(Db().parent_path());
        Storage s(Db());
        // The hold makes the two outcomes distinguishable: a batch that did go off the frame would
        // stay queued, and the second connection below would not find its values.
        s.HoldOffFrameCommits(true);
        {
            // Filled in one of the two rounds. It is declared outside the inner scope, so the
            // outer batch ends after the inner one and decides when both land.
            std::optional<SaveBatch> outer;
            if (insideBatch) outer.emplace(s);
            // In the round without an outer batch, this pending preference is what ties the inner
            // batch to the frame. Its write and the batch's have to land together.
            s.SetInt("COIN", 3);
            {
                SaveBatch batch(s, Storage::Commit::OffFrame);
                s.Save("C0.kv3", "Stomach", 150);
            }
            if (insideBatch) {
                EXPECT_FALSE(Storage(Db()).Exists("C0.kv3", "Stomach")) << "the outer batch holds it";
            }
        }
        Storage other(Db());
        EXPECT_EQ(other.GetInt("COIN", -1), 3);
        EXPECT_EQ(other.LoadInt("C0.kv3", "Stomach", -1), 150);
        // Zero off-frame commits confirms that the batch landed on the calling side, with the
        // writes around it.
        EXPECT_EQ(s.OffFrameCommitCount(), 0u);
    }
}

// Killed after an off-frame batch was handed over and before it landed: the file holds the state
// before it, whole.
TEST_F(StorageTest, AProcessKilledBeforeItsOffFrameBatchLandsKeepsNoneOfIt) {
    {
        Storage s(Db());
        s.SetInt("COIN", 1000);
        s.Save("C0.kv3", "Stomach", 200);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Storage s(Db());
        // The hold makes sure that the batch is still queued when the process dies, so the result
        // does not depend on how fast it would have landed.
        s.HoldOffFrameCommits(true);
        {
            SaveBatch batch(s, Storage::Commit::OffFrame);
            s.SetInt("COIN", 0);
            s.Save("C0.kv3", "Stomach", 150);
            s.Save("HaveHat.kv3", "Have5", true);
        }
        // This frame has written nothing outside the batch, so ending it must not push the queued
        // batch to the file.
        s.EndFrame();
        // SIGKILL cannot be caught and runs no destructors, so the store gets no chance to land
        // its queue on closing.
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Confirms that the child died from the signal. Had it ended normally, the checks below would
    // be testing a different situation.
    EXPECT_TRUE(WIFSIGNALED(status));
    Storage s(Db());
    EXPECT_EQ(s.GetInt("COIN"), 1000);
    EXPECT_EQ(s.LoadInt("C0.kv3", "Stomach", -1), 200);
    EXPECT_FALSE(s.Exists("HaveHat.kv3", "Have5"));
}

TEST_F(StorageTest, SavingAgainOverwrites) {
    Storage s(Db());
    s.Save("Mission.kv3", "Col_F", std::int32_t{1});
    s.Save("Mission.kv3", "Col_F", std::int32_t{2});
    EXPECT_EQ(s.LoadInt("Mission.kv3", "Col_F", 0), 2);
    // A new type replaces the old one outright.
    s.Save("Mission.kv3", "Col_F", std::vector<std::int32_t>{3, 4});
    // The list has replaced the number, so the int loader must give its default and not the
    // earlier 2.
    EXPECT_EQ(s.LoadInt("Mission.kv3", "Col_F", -1), -1);
    EXPECT_EQ(s.LoadIntList("Mission.kv3", "Col_F", {}), (std::vector<std::int32_t>{3, 4}));
    s.Save("Mission.kv3", "Col_F", DateTime{5, DateTimeKind::Local});
    s.Save("Mission.kv3", "Col_F", DateTime{6, DateTimeKind::Utc});
    EXPECT_EQ(s.LoadDateTime("Mission.kv3", "Col_F", {}), (DateTime{6, DateTimeKind::Utc}));
    // Five saves under three types have gone to this key, and one row must remain: the type is
    // part of the value, not of the key.
    ASSERT_EQ(s.AllKeys("Mission.kv3").size(), 1u);

    s.SetInt("COIN", 1);
    s.SetString("COIN", "one");
    EXPECT_EQ(s.GetString("COIN"), "one");
    EXPECT_EQ(s.GetInt("COIN", -1), -1);
    EXPECT_EQ(s.AllPrefs().size(), 1u);
}

TEST_F(StorageTest, OddKeysAndNamesAreStoredLiterally) {
    // The names mix quotes, SQL fragments, a parameter marker, LIKE wildcards, control characters,
    // UTF-8 and the empty string. The two with a NUL share their first three bytes, so code that
    // stopped at the NUL would merge them and the counts below would fall short. Their explicit
    // lengths include the NUL, as in 3 + 1 + 6 = 10.
    const std::vector<std::string> names = {
        "O'Brien",
        "\"quoted\"",
        "'; DROP TABLE saves; --",
        "Robert'); DELETE FROM prefs; --",
        "?1",
        "%",
        "_",
        "a b\tc\n",
        "ключ",
        "鍵🐱",
        "",
        std::string("nul\0inside", 10),
        std::string("nul\0other", 9),
        "C0?tag=Name",
    };
    {
        Storage s(Db());
        for (const std::string& n : names) {
            // Each name serves as file, key and value at once, so a single pass covers the three
            // places where text is bound.
            s.Save(n, n, StoredValue(n));
            s.SetString(n, n);
        }
        s.EndFrame();
    }
    Storage s(Db());
    std::vector<std::string> sorted = names;
    // std::string compares its characters as unsigned bytes, which is the order the listings must
    // return, non-ASCII names included.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(s.AllFiles(), sorted);
    const auto prefs = s.AllPrefs();
    ASSERT_EQ(prefs.size(), names.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        EXPECT_EQ(prefs[i].first, sorted[i]);
        EXPECT_EQ(prefs[i].second, StoredValue(sorted[i]));
    }
    for (const std::string& n : names) {
        EXPECT_EQ(s.LoadString(n, n, "missing"), n);
        EXPECT_EQ(s.GetString(n, "missing"), n);
        ASSERT_EQ(s.AllKeys(n).size(), 1u) << n;
    }
    // Wildcard characters match only themselves.
    EXPECT_FALSE(s.Exists("_", "x"));
    // In a LIKE pattern the underscore stands for one character, so this key would find O'Brien if
    // the lookup matched patterns instead of comparing.
    EXPECT_FALSE(s.HasKey("O'Brie_"));
}

TEST_F(StorageTest, DumpsComeSortedWhateverTheWritingOrder) {
    std::vector<std::string> keys = {"b", "a", "B", "C10.kv3", "C2.kv3", "é",
                                     "z", "Z", "",  "aa",      "\x7f",   "🐱"};
    // The fixed seed gives the same shuffle on each run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 gen(7);
    std::shuffle(keys.begin(), keys.end(), gen);
    Storage s(Db());
    for (const std::string& k : keys) {
        s.SetInt(k, 1);
        s.Save(k, "x", true);
        s.Save("One.kv3", k, true);
    }
    // In byte order the empty string comes first, capitals come before small letters, C10.kv3
    // comes before C2.kv3 because '1' is less than '2', and the UTF-8 names come after \x7f. A
    // listing sorted by locale or by number would differ.
    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end());  // byte order, as a dump diff expects
    std::vector<std::string> prefKeys, fileKeys;
    for (const auto& [k, v] : s.AllPrefs()) prefKeys.push_back(k);
    for (const auto& [k, v] : s.AllKeys("One.kv3")) fileKeys.push_back(k);
    EXPECT_EQ(prefKeys, sorted);
    EXPECT_EQ(fileKeys, sorted);
    std::vector<std::string> files = s.AllFiles();
    EXPECT_TRUE(std::is_sorted(files.begin(), files.end()));
    // The twelve keys used as file names plus One.kv3 make 13. The condition avoids counting
    // One.kv3 twice should it ever be added to the keys.
    EXPECT_EQ(files.size(), keys.size() + (std::count(keys.begin(), keys.end(), "One.kv3") ? 0 : 1));
}

// --- broken databases ---

// A real store with enough rows to span many pages, closed cleanly.
void MakeRealStore(const fs::path& db) {
    // Tests further down rely on these contents: row i lies in file C(i % 7), so k1 is in C1.kv3
    // and k2 in C2.kv3, and preference P3 holds 3. The 400 values of 300 bytes come to 120,000
    // bytes, which leaves plenty of pages after the first to damage.
    Storage s(db);
    for (int i = 0; i < 400; ++i)
        s.Save("C" + std::to_string(i % 7) + ".kv3", "k" + std::to_string(i), std::string(300, 'p'));
    for (int i = 0; i < 50; ++i) s.SetInt("P" + std::to_string(i), i);
}

// Reads the page size from bytes 16 and 17 of the SQLite header, high byte first, so 0x10 0x00
// gives 4096. The file must have at least 18 bytes. The casts to unsigned char matter for sizes
// such as 32768, whose high byte 0x80 could otherwise become negative.
std::size_t PageSize(const fs::path& db) {
    const std::string head = ReadBytes(db).substr(0, 18);
    const std::size_t size =
        (static_cast<unsigned char>(head[16]) << 8) | static_cast<unsigned char>(head[17]);
    // 65536 does not fit in two bytes, so the SQLite format stores it as 1.
    return size == 1 ? 65536 : size;
}

// Overwrites the type byte of every b-tree page but the first, as a bad disk would.
void SmashPages(const fs::path& db) {
    std::string bytes = ReadBytes(db);
    const std::size_t page = PageSize(db);
    // Starting at the second page leaves the header and the root of the schema whole, so the file
    // still looks like a database and the damage shows when later pages are read. 0x55 is not a
    // page type that SQLite uses for b-trees.
    for (std::size_t off = page; off < bytes.size(); off += page) bytes[off] = '\x55';
    WriteBytes(db, bytes);
}

// The function receives a path whose folder exists and must leave a file there. It returns void
// because the ASSERT macros need that, and a failed ASSERT leaves the function alone, not the test
// that called it.
struct BrokenCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// The cases range from files that are not databases at all, through real ones with damage, to a
// healthy database whose tables are not the store's own.
const BrokenCase kBroken[] = {
    {"garbage bytes",
     [](const fs::path& db) {
         std::mt19937 gen(3);
         std::string bytes(8192, '\0');
         for (char& c : bytes) c = static_cast<char>(gen());
         WriteBytes(db, bytes);
     }},
    {"a text file", [](const fs::path& db) { WriteBytes(db, "COIN=20000\nREGION=7\n"); }},
    {"a truncated database",
     [](const fs::path& db) {
         MakeRealStore(db);
         // A database file is a whole number of pages, so half its size plus 123 bytes ends inside
         // a page, and the header still promises more than is there.
         fs::resize_file(db, fs::file_size(db) / 2 + 123);
     }},
    {"a database with smashed pages",
     [](const fs::path& db) {
         MakeRealStore(db);
         SmashPages(db);
     }},
    {"a database with smashed pages and a WAL",
     [](const fs::path& db) {
         MakeRealStore(db);
         SmashPages(db);
         // Leave committed frames in a WAL beside it, as a crashed run would.
         sqlite3* raw = nullptr;
         ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
         // SQLite normally copies the WAL back into the database and deletes it when the last
         // connection closes. This setting prevents that, and the assertion at the end checks that
         // the WAL file really stayed.
         sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
         sqlite3_exec(raw, "PRAGMA journal_mode=WAL; CREATE TABLE extra(x); INSERT INTO extra VALUES(1);",
                      nullptr, nullptr, nullptr);
         sqlite3_close(raw);
         ASSERT_TRUE(fs::exists(db.string() + "-wal"));
     }},
    {"someone else's database",
     [](const fs::path& db) {
         sqlite3* raw = nullptr;
         ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
         // The table has a name that the store uses but other columns. SQLite itself finds nothing
         // wrong with this file, so the store has to notice that the layout is not its own.
         sqlite3_exec(raw, "CREATE TABLE prefs(name, score); INSERT INTO prefs VALUES('x', 1);", nullptr,
                      nullptr, nullptr);
         sqlite3_close(raw);
     }},
};

TEST_F(StorageTest, BrokenDatabaseIsMovedAsideUntouchedAndTheGameStartsFresh) {
    // The name carries a stamp of eight digits, T, six digits and Z, with an optional number after
    // it for a name that is already taken.
    const std::regex asideName(R"(purrloft\.db\.broken-\d{8}T\d{6}Z(-\d+)?)");
    for (const BrokenCase& c : kBroken) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps files moved aside by one from being found by the next.
        TempFolder caseFolder;
        const fs::path db = caseFolder.Path() / "purrloft.db";
        c.make(db);
        // The bytes are read before Storage touches the path, WAL included, so that the files
        // moved aside can be compared with them exactly.
        const std::string original = ReadBytes(db);
        const bool hadWal = fs::exists(db.string() + "-wal");
        const std::string originalWal = hadWal ? ReadBytes(db.string() + "-wal") : "";

        fs::path aside;
        EXPECT_EQ(StorageLogLines([&] {
                      Storage s(db);
                      aside = s.MovedAsideTo();
                      // The fresh store works and keeps what it is given.
                      EXPECT_FALSE(s.HasKey("P1"));
                      // MakeRealStore wrote P1 and seven files in some of these cases, so an empty
                      // store here shows that nothing was carried over from the broken one.
                      EXPECT_TRUE(s.AllFiles().empty());
                      s.SetInt("COIN", 20000);
                      s.Save("General.kv3", "Time", DateTime{42});
                  }),
                  1);
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside.parent_path(), db.parent_path());
        EXPECT_TRUE(std::regex_match(aside.filename().string(), asideName)) << aside;
        EXPECT_EQ(ReadBytes(aside), original);
        // The WAL has to move under the same new name plus "-wal", because that is where SQLite
        // looks for it when the moved database is opened.
        if (hadWal) {
            EXPECT_EQ(ReadBytes(aside.string() + "-wal"), originalWal);
        }

        // A second start must accept the fresh database as it stands: nothing is moved again and
        // the values from the first run are there.
        Storage again(db);
        EXPECT_TRUE(again.MovedAsideTo().empty());
        EXPECT_EQ(again.GetInt("COIN"), 20000);
        EXPECT_EQ(again.LoadDateTime("General.kv3", "Time", {}), DateTime{42});
    }
}

// Repeats the stamp format of the names that the store gives to broken files, in UTC, so that a
// test can occupy such names beforehand. The text takes 16 characters and a terminator, well
// within the buffer.
std::string StampAt(std::time_t t) {
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

TEST_F(StorageTest, MovingAsideNeverReplacesAnEarlierBrokenFile) {
    const fs::path db = Db();
    fs::create_directories(db.parent_path());
    // Earlier broken files under every name this second (and the next few) would give.
    const std::time_t now = std::time(nullptr);
    std::vector<fs::path> decoys;
    // Three stamps are occupied, for the current second and the two after it, so the store should
    // meet a taken name even if the clock moves on during the test.
    for (int dt = 0; dt < 3; ++dt) {
        decoys.push_back(db.string() + ".broken-" + StampAt(now + dt));
        WriteBytes(decoys.back(), "earlier " + std::to_string(dt));
    }
    std::vector<fs::path> asides;
    for (int round = 0; round < 2; ++round) {
        // After the first round a fresh database stands at this path. Overwriting it with text
        // breaks it again, so the second round has to find yet another free name.
        WriteBytes(db, "not a database, round " + std::to_string(round));
        // The helper is used here just to capture the log; its count is ignored. The temporary
        // Storage closes before the next round writes to the path.
        StorageLogLines([&] { asides.push_back(Storage(db).MovedAsideTo()); });
    }
    ASSERT_EQ(asides.size(), 2u);
    EXPECT_NE(asides[0], asides[1]);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(ReadBytes(asides[round]), "not a database, round " + std::to_string(round));
        EXPECT_EQ(std::count(decoys.begin(), decoys.end(), asides[round]), 0);
    }
    for (int dt = 0; dt < 3; ++dt) EXPECT_EQ(ReadBytes(decoys[dt]), "earlier " + std::to_string(dt));
}

// SQLite treats a file of zero bytes as an empty database, so nothing is to be moved aside or
// logged, unlike the text file among the broken cases.
TEST_F(StorageTest, EmptyFileIsAFreshDatabase) {
    fs::create_directories(Db().parent_path());
    WriteBytes(Db(), "");
    EXPECT_EQ(StorageLogLines([&] {
                  Storage s(Db());
                  EXPECT_TRUE(s.MovedAsideTo().empty());
                  s.SetInt("COIN", 1);
              }),
              0);
    EXPECT_EQ(Storage(Db()).GetInt("COIN"), 1);
}

// Values that do not hold what their type code says (a bad disk, a hand edit) read as defaults.
TEST_F(StorageTest, UnreadableStoredValuesGiveDefaults) {
    {
        // This Storage creates the tables that the raw inserts below need, along with one sound
        // row to compare against.
        Storage s(Db());
        s.Save("C0.kv3", "good", std::int32_t{5});
    }
    // The value and kind are pasted into the SQL text as literals, so they carry their own quotes
    // or x'' prefix. In the second row x'e8030000' is a length with its low byte first, 0xe8 + 3 *
    // 256 = 1000, followed by just three bytes of text.
    struct Tamper {
        int type;
        const char* value;  // an SQL literal, fixed by this test
        const char* kind;
    } const tampered[] = {
        {6, "x'0102030405'", "NULL"},                      // int list of 5 bytes
        {7, "x'e8030000616263'", "NULL"},                  // string of 1000 bytes with 3 there
        {7, "x'0100'", "NULL"},                            // length cut short
        {4, "x'000000000000000000000000000000'", "NULL"},  // colour of 15 bytes
        {0, "1099511627776", "NULL"},                      // beyond 32 bits
        {0, "'12'", "NULL"},                               // text where a number belongs
        {1, "1e300", "NULL"},                              // beyond a float
        {3, "2", "NULL"},                                  // neither true nor false
        {5, "100", "NULL"},                                // date-time without its kind
        {5, "100", "7"},                                   // unknown kind
        {2, "x'414243'", "NULL"},                          // string as a blob
        {99, "1", "NULL"},                                 // unknown type
    };
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(Db().c_str(), &raw), SQLITE_OK);
        for (std::size_t i = 0; i < std::size(tampered); ++i) {
            // The row number becomes the key, bad0 to bad11, which lets a failing key be traced
            // back to its entry.
            const std::string sql = "INSERT INTO saves(file, key, type, value, kind) VALUES('C0.kv3', 'bad" +
                                    std::to_string(i) + "', " + std::to_string(tampered[i].type) + ", " +
                                    tampered[i].value + ", " + tampered[i].kind + ")";
            ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        }
        ASSERT_EQ(sqlite3_exec(raw, "INSERT INTO prefs VALUES('BAD', 0, 'x')", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    Storage s(Db());
    // The 96 loads from the twelve bad rows, the bad preference and the two listings must together
    // log one line, so the store may not repeat its complaint for each value.
    EXPECT_EQ(StorageLogLines([&] {
                  for (std::size_t i = 0; i < std::size(tampered); ++i) {
                      const std::string key = "bad" + std::to_string(i);
                      // The row is present although no loader can read it, so callers cannot take
                      // Exists as a promise of a usable value.
                      EXPECT_TRUE(s.Exists("C0.kv3", key));
                      for (ValueType t : kAllTypes)
                          EXPECT_EQ(LoadAs(s, t, "C0.kv3", key), DefaultOf(t)) << key;
                  }
                  EXPECT_EQ(s.GetInt("BAD", 3), 3);
                  // The dump lists what it can read and leaves the rest out.
                  const auto keys = s.AllKeys("C0.kv3");
                  // A failed ASSERT returns from this lambda alone, which is still enough to
                  // protect the access to keys[0] below.
                  ASSERT_EQ(keys.size(), 1u);
                  EXPECT_EQ(keys[0].first, "good");
                  EXPECT_TRUE(s.AllPrefs().empty());
              }),
              1);
    // The sound row still loads after the bad ones, so an unreadable value must not put the whole
    // store out of use.
    EXPECT_EQ(s.LoadInt("C0.kv3", "good", 0), 5);
}

// A database that goes bad under a running game: reads give defaults, nothing crashes, and the
// next start moves it aside.
TEST_F(StorageTest, DatabaseBreakingWhileInUseGivesDefaults) {
    MakeRealStore(Db());
    {
        Storage s(Db());
        // This read puts k1 in the store's memory, which is why it alone is expected to survive
        // the damage done below.
        ASSERT_EQ(s.LoadString("C1.kv3", "k1", ""), std::string(300, 'p'));
        // Another writer touches the database so that this one rereads the pages it holds...
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(Db().c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "INSERT INTO prefs VALUES('X', 0, 1)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // ...which the disk has meanwhile spoilt.
        SmashPages(Db());
        EXPECT_EQ(StorageLogLines([&] {
                      // What the game read before is kept in memory and still shows.
                      EXPECT_EQ(s.LoadString("C1.kv3", "k1", "def"), std::string(300, 'p'));
                      // k2 has not been read before, so this load must go to the damaged file and
                      // fall back to its default.
                      EXPECT_EQ(s.LoadString("C2.kv3", "k2", "def"), "def");
                      EXPECT_FALSE(s.FileExists("C1.kv3"));
                      // Writes to the damaged file may be lost, but they must neither crash nor
                      // add a second log line.
                      s.Save("C1.kv3", "k1", std::string("new"));
                      s.SetInt("P3", 4);
                      s.EndFrame();
                      (void)s.AllFiles();
                  }),
                  1);
        // Keeps the closing of this connection from copying WAL pages back into the smashed file,
        // which could undo part of the damage before the next start looks at it.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(raw);
    }
    Storage next(Db());
    EXPECT_FALSE(next.MovedAsideTo().empty());
    next.SetInt("COIN", 1);
    EXPECT_EQ(next.GetInt("COIN"), 1);
}

// --- paths the store cannot use ---

TEST_F(StorageTest, FolderIsCreatedWhenMissing) {
    // Several levels are missing at once, and the names contain a space and non-ASCII letters, so
    // the path has to survive both the folder creation and the opening in SQLite.
    const fs::path db = folder.Path() / "a b" / "ネコ" / "deep" / "purrloft.db";
    {
        Storage s(db);
        s.Save("C0.kv3", "Exp", std::int32_t{9});
    }
    EXPECT_TRUE(fs::is_regular_file(db));
    EXPECT_EQ(Storage(db).LoadInt("C0.kv3", "Exp", 0), 9);
}

// Each function may create regular files with the content "keep" and no other, because the test
// ends by comparing every file it finds with that text.
struct UnusablePath {
    const char* name;
    std::function<fs::path(const fs::path& root)> make;  // returns the database path to try
};

TEST_F(StorageTest, UnusablePathRunsOnMemoryAndLeavesTheFilesAlone) {
    const UnusablePath cases[] = {
        {"a folder where the file should be",
         [](const fs::path& root) {
             fs::create_directories(root / "purrloft.db");
             WriteBytes(root / "purrloft.db" / "keep.txt", "keep");
             return root / "purrloft.db";
         }},
        {"a file where the folder should be",
         [](const fs::path& root) {
             WriteBytes(root / "data", "keep");
             return root / "data" / "purrloft.db";
         }},
    };
    for (const UnusablePath& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root;
        const fs::path db = c.make(root.Path());
        // An unusable path is not a broken database: nothing is moved aside, one line is logged,
        // and the store goes on working for as long as it is open.
        EXPECT_EQ(StorageLogLines([&] {
                      Storage s(db);
                      EXPECT_TRUE(s.MovedAsideTo().empty());
                      // The run goes on: what is written is read back until the game closes.
                      s.SetInt("COIN", 5);
                      s.Save("C0.kv3", "Name", std::string("Max"));
                      s.EndFrame();
                      EXPECT_EQ(s.GetInt("COIN"), 5);
                      EXPECT_EQ(s.LoadString("C0.kv3", "Name", ""), "Max");
                  }),
                  1);
        // Collected after the store has closed, so a database, journal or temporary file left
        // behind would turn up here and fail the comparison with "keep".
        std::vector<fs::path> left;
        for (const auto& entry : fs::recursive_directory_iterator(root.Path())) left.push_back(entry.path());
        std::sort(left.begin(), left.end());
        for (const fs::path& p : left)
            if (fs::is_regular_file(p)) {
                EXPECT_EQ(ReadBytes(p), "keep") << p;
            }
    }
}

// Makes a file unwritable even for root (immutable), undone on scope exit.
class Unwritable {
  public:
    // The file must already exist. The immutable flag is tried first because it binds root as
    // well, but setting it takes privilege and a file system that supports it. Where that fails,
    // the permission bits are the fallback.
    explicit Unwritable(const fs::path& p) : path_(p) {
        fd_ = ::open(p.c_str(), O_RDONLY);
        int flags = 0;
        // The present flags are read first and one bit is added, since the second call replaces
        // the whole set and would otherwise clear the others.
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (!immutable_) fs::permissions(p, fs::perms::owner_read, fs::perm_options::replace);
    }
    ~Unwritable() {
        // The flag must go before the permissions are restored, because an immutable file refuses
        // a change of mode and cannot be deleted with its folder either.
        if (immutable_) {
            int flags = 0;
            ::ioctl(fd_, FS_IOC_GETFLAGS, &flags);
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0) ::close(fd_);
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    }
    // Whether writing really fails now (root ignores permission bits).
    bool Holds() const { return ::access(path_.c_str(), W_OK) != 0 || immutable_; }

  private:
    fs::path path_;
    // Stays open for the life of the object, because the destructor clears the flag through the
    // same descriptor. It is -1 if the open failed.
    int fd_ = -1;
    bool immutable_ = false;
};

TEST_F(StorageTest, ReadOnlyDatabaseIsPlayedOnACopy) {
    MakeRealStore(Db());
    // Read before the lock is taken, as the reference for the final check that playing on a copy
    // left the file as it was.
    const std::string original = ReadBytes(Db());
    // As a local object it is released before the fixture's folder member is destroyed, so the
    // file is ordinary again when the folder goes away.
    Unwritable lock(Db());
    if (!lock.Holds()) GTEST_SKIP() << "cannot make a file unwritable here";
    EXPECT_EQ(StorageLogLines([&] {
                  Storage s(Db());
                  EXPECT_TRUE(s.MovedAsideTo().empty());
                  // Unlike the unusable paths, a file that can be read still supplies its data: P3
                  // is the 3 that MakeRealStore stored.
                  EXPECT_EQ(s.GetInt("P3", -1), 3);
                  EXPECT_EQ(s.LoadString("C1.kv3", "k1", ""), std::string(300, 'p'));
                  s.SetInt("P3", 30);
                  s.EndFrame();
                  // The new value lives in the copy for this run, while the file on disk keeps its
                  // 3.
                  EXPECT_EQ(s.GetInt("P3", -1), 30);
              }),
              1);
    EXPECT_EQ(ReadBytes(Db()), original);
}

}  // namespace
}  // namespace purr::platform
