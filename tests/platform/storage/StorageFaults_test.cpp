// The store under a hostile world: only a file whose contents are broken is moved aside; a file
// the disk, the permissions or a lock keep from us stays in place and the run plays on a copy; a
// write the disk refuses waits in memory until the disk takes it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <sstream>

#include "platform/storage/Storage.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/GameFixture.h"

namespace purr::platform {
namespace {

namespace fs = std::filesystem;
using purr::test::FaultRule;
using purr::test::FaultVfs;
using purr::test::ScopedFaultVfs;
using purr::testing::TempFolder;

// Runs the store against spoiled files, a lock held by a second SQLite connection, and disk errors
// injected through a fault VFS. A test first makes a healthy save, then does the damage or arms a
// fault, and watches the mode, the values read back, the log and the bytes on disk. Fault rules
// are armed and disarmed through static calls, so the order of arming, opening and disarming
// decides which operations are hit. A second Storage on the same path shows what has really
// reached the file, apart from what the first still holds in memory.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs body with stderr captured and counts the lines that begin with "[storage] "; rfind with
// position 0 is a starts-with test. Other output is not counted, but text receives all of it. The
// capture does not nest, so body must not start one of its own.
int StorageLogLines(const std::function<void()>& body, std::string* text = nullptr) {
    ::testing::internal::CaptureStderr();
    body();
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (text) *text = err;
    std::istringstream lines(err);
    int n = 0;
    for (std::string line; std::getline(lines, line);) n += line.rfind("[storage] ", 0) == 0 ? 1 : 0;
    return n;
}

// A player's save: a pet, coins, and enough pages that damage lands inside the tables.
void MakeSave(const fs::path& db) {
    // The store is local, so it is closed before the caller reads or damages the file.
    Storage s(db);
    s.SetInt("CAT_INDEX_LAST", 0);
    s.SetInt("COIN", 4321);
    s.Save("C0.kv3", "Name", std::string("Tama"));
    // Spreads the filler over C1 to C5: i = 7 writes key k7 to C3.kv3. 300 values of 300 bytes
    // come to about 90,000 bytes, more than 20 pages of 4096.
    for (int i = 0; i < 300; ++i) s.Save("C" + std::to_string(i % 5 + 1) + ".kv3", "k" + std::to_string(i), std::string(300, 'p'));
}

// Overwrites the first byte of each page after the first. SQLite keeps a b-tree page's type there,
// and 0x55 is not a valid type. Page one stays whole, so the header still looks right and the
// damage shows only once the tables are read.
void SmashPages(const fs::path& db) {
    std::string bytes = ReadBytes(db);
    const std::size_t page = 4096;
    for (std::size_t off = page; off < bytes.size(); off += page) bytes[off] = '\x55';
    WriteBytes(db, bytes);
}

// Lists the files whose whole name is the database name plus .broken- and a UTC stamp, such as
// purrloft.db.broken-20261221T083000Z. The database itself and its journal files do not match.
std::vector<fs::path> AsideFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (std::regex_match(e.path().filename().string(), std::regex(R"(purrloft\.db\.broken-\d{8}T\d{6}Z)")))
            out.push_back(e.path());
    return out;
}

// One row of the table below, filled by position, so a new or moved field means changing every
// row. The first half says what goes wrong, the rest what the store must answer.
struct FaultCase {
    const char* name;
    // Null when the row works by injection; the test checks it before calling.
    std::function<void(const fs::path&)> spoil;  // done to the file (nothing for an injected fault)
    FaultRule rule;                               // injected while the store opens and runs
    // Tells whether rule is armed at all; rows that spoil the file leave the rule at its defaults.
    bool inject;
    bool movedAside;
    Storage::Mode mode;
    // True when the saved name and coins must still be readable, from the file itself or from a
    // copy.
    bool petsThere;
};

// Lets a table row change a few fields of a default rule within one expression.
FaultRule Rule(std::function<void(FaultRule&)> set) {
    FaultRule r;
    set(r);
    return r;
}

// Keeps the leading share of the file, rounded down to whole bytes: 0.5 of 90,001 bytes leaves
// 45,000.
void TruncateTo(const fs::path& db, double share) {
    const std::string bytes = ReadBytes(db);
    WriteBytes(db, std::string_view(bytes).substr(0, static_cast<std::size_t>(bytes.size() * share)));
}

// The rows that damage the contents expect a moved file and an empty store in File mode. The
// injected rows expect the file to stay; all but "disk full" then leave File mode. In "truncated
// inside its header", 60 bytes are fewer than the 100 of an SQLite header.
const FaultCase kCases[] = {
    {"corrupt contents", SmashPages, {}, false, true, Storage::Mode::File, false},
    // A copy or a download cut short: the tail of the tables is missing.
    {"truncated to half", [](const fs::path& db) { TruncateTo(db, 0.5); }, {}, false, true, Storage::Mode::File,
     false},
    {"truncated inside its header", [](const fs::path& db) { WriteBytes(db, ReadBytes(db).substr(0, 60)); }, {}, false,
     true, Storage::Mode::File, false},
    {"not a database",
     [](const fs::path& db) {
         // The fixed seed gives the same noise on every run, so a failure can be repeated.
         std::mt19937 gen(7);
         std::string bytes(8192, '\0');
         for (char& c : bytes) c = static_cast<char>(gen());
         WriteBytes(db, bytes);
     },
     {}, false, true, Storage::Mode::File, false},
    {"a foreign schema",
     [](const fs::path& db) {
         // Without this the open below would find the healthy save; with it SQLite creates a new
         // file.
         fs::remove(db);
         sqlite3* raw = nullptr;
         // A failed ASSERT returns from this lambda only, not from the test that called it.
         ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
         // A sound SQLite file whose prefs table has other columns: only a look at the schema can
         // tell that it is not a save.
         sqlite3_exec(raw, "CREATE TABLE prefs(name, score); INSERT INTO prefs VALUES('x', 1);", nullptr, nullptr,
                      nullptr);
         sqlite3_close(raw);
     },
     {}, false, true, Storage::Mode::File, false},
    {"cannot open", nullptr, Rule([](FaultRule& r) { r.openError = SQLITE_CANTOPEN; }), true, false,
     Storage::Mode::ReadOnlyCopy, true},
    {"no permission", nullptr, Rule([](FaultRule& r) { r.openError = SQLITE_PERM; }), true, false,
     Storage::Mode::ReadOnlyCopy, true},
    {"I/O error on read", nullptr, Rule([](FaultRule& r) { r.readError = SQLITE_IOERR_READ; }), true, false,
     Storage::Mode::ReadOnlyCopy, true},
    {"busy", nullptr, Rule([](FaultRule& r) { r.lockError = SQLITE_BUSY; }), true, false,
     Storage::Mode::ReadOnlyCopy, true},
    {"read-only", nullptr, Rule([](FaultRule& r) { r.openReadOnly = true; }), true, false,
     Storage::Mode::ReadOnlyCopy, true},
    {"disk full", nullptr, Rule([](FaultRule& r) { r.writeError = SQLITE_FULL; }), true, false,
     Storage::Mode::File, true},
    {"cannot be read at all",
     nullptr,
     Rule([](FaultRule& r) {
         // The same open error as in "cannot open". What differs is the flag below, and with it
         // the expected mode goes from ReadOnlyCopy to Unreadable, with no values to show.
         r.openError = SQLITE_CANTOPEN;
         r.onlyWhenWriting = false;
     }),
     true, false, Storage::Mode::Unreadable, false},
};

TEST(StorageFaults, OnlyBrokenContentsMoveTheSaveAside) {
    ScopedFaultVfs vfs;
    for (const FaultCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path db = folder.Path() / "purrloft.db";
        MakeSave(db);
        if (c.spoil) c.spoil(db);
        // Taken after the spoiling, so the later comparisons are with the file exactly as the
        // store found it.
        const std::string before = ReadBytes(db);
        std::string log;
        // At most two storage lines per run, however many calls meet the fault.
        EXPECT_LE(StorageLogLines(
                      [&] {
                          // Armed before the store is built, so that opening meets the fault too,
                          // and after MakeSave, which needs a working disk.
                          if (c.inject) FaultVfs::Arm(c.rule);
                          Storage s(db);
                          EXPECT_EQ(s.GetMode(), c.mode);
                          EXPECT_EQ(!s.MovedAsideTo().empty(), c.movedAside);
                          EXPECT_EQ(s.LoadString("C0.kv3", "Name", "-"), c.petsThere ? "Tama" : "-");
                          EXPECT_EQ(s.GetInt("COIN", -1), c.petsThere ? 4321 : -1);
                          // The run goes on in any case: what it writes it reads back.
                          s.SetInt("COIN", 5);
                          s.Save("C0.kv3", "Stomach", std::int32_t{300});
                          s.EndFrame();
                          EXPECT_EQ(s.GetInt("COIN", -1), 5);
                          EXPECT_EQ(s.LoadInt("C0.kv3", "Stomach", 0), 300);
                          // Only the "disk full" row gets in here: the file stays in use while its
                          // writes are refused.
                          if (c.mode == Storage::Mode::File && !c.movedAside) {
                              EXPECT_TRUE(s.WritesFailed());
                              EXPECT_TRUE(s.HasUnsavedChanges());
                          }
                          if (c.inject) {
                              // Proves the fault was really met; otherwise a row could pass on a
                              // healthy disk.
                              EXPECT_GT(FaultVfs::Injected(), 0);
                          }
                          // Comes before s is destroyed, so closing the store finds a working
                          // disk. In the "disk full" row this is what lets the waiting COIN value
                          // of 5 reach the file.
                          FaultVfs::Disarm();
                      },
                      &log),
                  2)
            << log;
        if (c.movedAside) {
            ASSERT_EQ(AsideFiles(folder.Path()).size(), 1u);
            // Moving aside must keep the damaged bytes unchanged.
            EXPECT_EQ(ReadBytes(AsideFiles(folder.Path())[0]), before);
            // The original path no longer holds the old save, so the checks below do not apply.
            continue;
        }
        EXPECT_TRUE(AsideFiles(folder.Path()).empty());
        if (c.mode != Storage::Mode::File) {
            EXPECT_EQ(ReadBytes(db), before) << "a save we may not write is never touched";
            // The log speaks of a copy exactly when there is one; the Unreadable row must not
            // claim it.
            EXPECT_EQ(log.find("playing on a copy") != std::string::npos, c.mode == Storage::Mode::ReadOnlyCopy)
                << log;
        }
        // The next start, with the fault gone, finds the save where it was.
        Storage next(db);
        EXPECT_EQ(next.GetMode(), Storage::Mode::File);
        EXPECT_EQ(next.LoadString("C0.kv3", "Name", "-"), "Tama");
        // A copy keeps nothing; a full disk that cleared before the close lets the writes land.
        EXPECT_EQ(next.GetInt("COIN", -1), c.mode == Storage::Mode::File ? 5 : 4321);
    }
}

// Another program holding the file's lock for itself: the game still shows the save, from a copy.
TEST(StorageFaults, ASaveLockedByAnotherProgramIsPlayedOnACopy) {
    TempFolder folder;
    const fs::path db = folder.Path() / "purrloft.db";
    MakeSave(db);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    // In WAL mode readers can go on beside a writer, so the journal is switched to DELETE first;
    // there an exclusive transaction shuts readers out. The inserted row is left uncommitted on
    // purpose.
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA journal_mode=DELETE; PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                           " INSERT INTO prefs VALUES('OTHER', 0, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::string log;
    StorageLogLines(
        [&] {
            Storage s(db);
            EXPECT_EQ(s.GetMode(), Storage::Mode::ReadOnlyCopy);
            EXPECT_EQ(s.LoadString("C0.kv3", "Name", "-"), "Tama");
            // The copy must show the last committed state, without the other connection's open
            // insert.
            EXPECT_FALSE(s.HasKey("OTHER"));
        },
        &log);
    EXPECT_NE(log.find("playing on a copy"), std::string::npos) << log;
    // Drops the insert and the lock only after the store has closed, so the store has met the lock
    // throughout its life.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(AsideFiles(folder.Path()).empty());
}

// A disk that fills up mid-game: nothing shown is lost, the writes wait and land once there is room,
// whole, and the newest value of a key wins.
TEST(StorageFaults, WritesRefusedByAFullDiskLandLater) {
    ScopedFaultVfs vfs;
    TempFolder folder;
    const fs::path db = folder.Path() / "purrloft.db";
    MakeSave(db);
    {
        Storage s(db);
        // The store has to open on a healthy disk; the fault comes later, in the middle of the
        // run.
        ASSERT_EQ(s.GetMode(), Storage::Mode::File);
        EXPECT_FALSE(s.WritesFailed());
        EXPECT_EQ(StorageLogLines([&] {
                      FaultVfs::Arm(Rule([](FaultRule& r) { r.writeError = SQLITE_FULL; }));
                      // 61 refused frames in a row, each with a new value, must still give the one
                      // log line expected below.
                      for (int coin = 100; coin <= 160; ++coin) {
                          s.SetInt("COIN", coin);
                          s.EndFrame();
                      }
                      s.Save("C0.kv3", "Stomach", std::int32_t{300});
                      // A delete has to wait as well: the row is still on disk, yet the store must
                      // answer as if it were gone.
                      s.DeleteKey("CAT_INDEX_LAST");
                      {
                          // The block ends the batch before Flush, so both of its values are
                          // handed over together.
                          SaveBatch batch(s);
                          s.SetInt("COIN", 170);
                          s.Save("HaveHat.kv3", "7", true);
                      }
                      s.Flush();
                  }),
                  1);
        EXPECT_TRUE(s.WritesFailed());
        EXPECT_TRUE(s.HasUnsavedChanges());
        EXPECT_EQ(s.GetInt("COIN", -1), 170);
        EXPECT_FALSE(s.HasKey("CAT_INDEX_LAST"));
        EXPECT_EQ(s.LoadInt("C0.kv3", "Stomach", 0), 300);
        EXPECT_TRUE(s.LoadBool("HaveHat.kv3", "7", false));
        EXPECT_TRUE(s.FileExists("HaveHat.kv3"));
        // The full listing must leave out the waiting delete too, not only the lookup of a single
        // key.
        const auto prefs = s.AllPrefs();
        EXPECT_TRUE(std::find_if(prefs.begin(), prefs.end(), [](auto& p) { return p.first == "CAT_INDEX_LAST"; }) ==
                    prefs.end());
        // Still refused: nothing on disk has changed.
        {
            // A separate store sees only the file, which still has the 4321 from MakeSave while s
            // answers 170.
            Storage peek(db);
            EXPECT_EQ(peek.GetInt("COIN", -1), 4321);
        }
        FaultVfs::Disarm();
        // A waiting write need not be tried again on every frame, so the loop allows up to 60 and
        // stops as soon as nothing waits.
        for (int i = 0; i < 60 && s.HasUnsavedChanges(); ++i) s.EndFrame();
        EXPECT_FALSE(s.HasUnsavedChanges());
        EXPECT_TRUE(s.WritesFailed()) << "the run was told once; that stays";
        // Opened while s is still alive, so the value got there through the frames above and not
        // through closing the store.
        Storage peek(db);
        EXPECT_EQ(peek.GetInt("COIN", -1), 170);
    }
    Storage next(db);
    EXPECT_EQ(next.GetInt("COIN", -1), 170);
    EXPECT_FALSE(next.HasKey("CAT_INDEX_LAST"));
    EXPECT_EQ(next.LoadInt("C0.kv3", "Stomach", 0), 300);
    EXPECT_TRUE(next.LoadBool("HaveHat.kv3", "7", false));
    // The failure flag belongs to one run and is not carried over in the save.
    EXPECT_FALSE(next.WritesFailed());
}

// The same full disk under a batch committed off the frame: it is refused whole, told once in the
// same words, read back from memory, and written again like any refused write.
TEST(StorageFaults, AnOffFrameBatchRefusedByAFullDiskWaitsAndLandsWhole) {
    ScopedFaultVfs vfs;
    TempFolder folder;
    const fs::path db = folder.Path() / "purrloft.db";
    MakeSave(db);
    {
        Storage s(db);
        ASSERT_EQ(s.GetMode(), Storage::Mode::File);
        std::string log;
        EXPECT_EQ(StorageLogLines(
                      [&] {
                          // Armed before the batch closes, so its commit has no chance to land
                          // first.
                          FaultVfs::Arm(Rule([](FaultRule& r) { r.writeError = SQLITE_FULL; }));
                          {
                              SaveBatch batch(s, Storage::Commit::OffFrame);
                              s.Save("C0.kv3", "Stomach", std::int32_t{150});
                              s.Save("C0.kv3", "Emotion", std::int32_t{90});
                              s.SetInt("COIN", 4000);
                          }
                          // Brings the outcome of the batch back before the checks below look at
                          // it.
                          s.Flush();
                      },
                      &log),
                  1);
        EXPECT_NE(log.find("error while "), std::string::npos) << log;
        EXPECT_NE(log.find("; carrying on with defaults"), std::string::npos) << log;
        EXPECT_TRUE(s.WritesFailed());
        EXPECT_TRUE(s.HasUnsavedChanges());
        // A refused batch does not count as a commit.
        EXPECT_EQ(s.OffFrameCommitCount(), 0u);
        EXPECT_EQ(s.LoadInt("C0.kv3", "Stomach", 0), 150);
        EXPECT_EQ(s.LoadInt("C0.kv3", "Emotion", 0), 90);
        EXPECT_EQ(s.GetInt("COIN", -1), 4000);
        {
            Storage peek(db);
            EXPECT_EQ(peek.GetInt("COIN", -1), 4321);
            // Neither coins nor pet values of the batch are on disk: a part of it must never show.
            EXPECT_FALSE(peek.Exists("C0.kv3", "Stomach"));
        }
        FaultVfs::Disarm();
        for (int i = 0; i < 60 && s.HasUnsavedChanges(); ++i) s.EndFrame();
        EXPECT_FALSE(s.HasUnsavedChanges());
        // Reads through a second store while the first is open, to show that all three values of
        // the batch landed.
        Storage peek(db);
        EXPECT_EQ(peek.LoadInt("C0.kv3", "Stomach", 0), 150);
        EXPECT_EQ(peek.LoadInt("C0.kv3", "Emotion", 0), 90);
        EXPECT_EQ(peek.GetInt("COIN", -1), 4000);
    }
}

// Two batches on their way and the disk refuses the first only: the second lands, and of the first
// only what the second did not write again waits to be written; the file never goes back to it.
TEST(StorageFaults, ARefusedOffFrameBatchNeverComesBackOverANewerOne) {
    ScopedFaultVfs vfs;
    TempFolder folder;
    const fs::path db = folder.Path() / "purrloft.db";
    MakeSave(db);
    Storage s(db);
    // Holds the commits back so that both batches are queued before the disk is asked for either.
    s.HoldOffFrameCommits(true);
    // The first batch writes Stomach 150 and Emotion 90, the second only Stomach 140. They overlap
    // in one key, and the older batch has one of its own.
    for (int stomach : {150, 140}) {
        SaveBatch batch(s, Storage::Commit::OffFrame);
        s.Save("C0.kv3", "Stomach", std::int32_t{stomach});
        if (stomach == 150) s.Save("C0.kv3", "Emotion", std::int32_t{90});
    }
    FaultVfs::Arm(Rule([](FaultRule& r) {
        r.writeError = SQLITE_FULL;
        // One refusal only: it hits the older batch, and the next goes through.
        r.limit = 1;
    }));
    EXPECT_EQ(StorageLogLines([&] { s.Flush(); }), 1);
    // Confirms that just one write was refused, as the rest of the test relies on it.
    EXPECT_EQ(FaultVfs::Injected(), 1);
    FaultVfs::Disarm();
    EXPECT_EQ(s.OffFrameCommitCount(), 1u);
    // 140 comes from the batch that landed, while Emotion is still served from memory.
    EXPECT_EQ(s.LoadInt("C0.kv3", "Stomach", 0), 140);
    EXPECT_EQ(s.LoadInt("C0.kv3", "Emotion", 0), 90);
    for (int i = 0; i < 120 && s.HasUnsavedChanges(); ++i) s.EndFrame();
    EXPECT_FALSE(s.HasUnsavedChanges());
    Storage peek(db);
    // Writing the refused batch again in full would put 150 back here; only Emotion may be written
    // late.
    EXPECT_EQ(peek.LoadInt("C0.kv3", "Stomach", 0), 140);
    EXPECT_EQ(peek.LoadInt("C0.kv3", "Emotion", 0), 90);
}

}  // namespace
}  // namespace purr::platform
