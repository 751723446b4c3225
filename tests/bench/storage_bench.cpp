// How fast the store writes, next to the same writes done straight with SQLite under the same
// settings (WAL, synchronous=FULL), so that the cost of our layer shows apart from the disk's.
//
// Databases go in $PURR_BENCH_DIR when set (point it at the disk the game would use), else in the
// temp folder. Times are wall-clock: the cost is mostly waiting for fsync.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/Storage.h"

namespace {

namespace fs = std::filesystem;
using purr::platform::Storage;
using purr::platform::StoredValue;

constexpr int kKeyCount = 1000;

class BenchFolder {
  public:
    BenchFolder() {
        static std::atomic<int> counter{0};
        const char* env = std::getenv("PURR_BENCH_DIR");
        path_ = (env && *env ? fs::path(env) : fs::temp_directory_path()) /
                ("purrloft-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path_);
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path Db() const { return path_ / "bench.db"; }

  private:
    fs::path path_;
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeyCount; ++i) keys.push_back("k" + std::to_string(i));
    return keys;
}

// One Storage::Save per item: each is its own durable commit.
void BM_StorageSave(benchmark::State& state) {
    BenchFolder folder;
    Storage s(folder.Db());
    const std::vector<std::string> keys = Keys();
    std::int32_t i = 0;
    for (auto _ : state) {
        s.Save("C0.kv3", keys[static_cast<std::size_t>(i % kKeyCount)], StoredValue(i));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StorageSave)->UseRealTime();

// SetInt with a frame end after every `range(0)` sets; 1 is the worst case of one commit per set.
void BM_StoragePrefSet(benchmark::State& state) {
    BenchFolder folder;
    Storage s(folder.Db());
    const std::vector<std::string> keys = Keys();
    const auto perFrame = static_cast<std::int32_t>(state.range(0));
    std::int32_t i = 0;
    for (auto _ : state) {
        s.SetInt(keys[static_cast<std::size_t>(i % kKeyCount)], i);
        if (++i % perFrame == 0) s.EndFrame();
    }
    s.EndFrame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoragePrefSet)->Arg(1)->Arg(10)->Arg(100)->UseRealTime();

// The same upserts straight through SQLite into a table shaped like the preferences, committing
// after every `range(0)` rows (1 is autocommit).
void BM_SqliteUpsert(benchmark::State& state) {
    BenchFolder folder;
    sqlite3* db = nullptr;
    if (sqlite3_open(folder.Db().c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(
            db,
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
            "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;",
            nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO kv(key, type, value) VALUES(?1, 0, ?2)"
                       " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &upsert, nullptr);
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    const std::vector<std::string> keys = Keys();
    const auto perCommit = static_cast<std::int32_t>(state.range(0));
    std::int32_t i = 0;
    for (auto _ : state) {
        if (perCommit > 1 && i % perCommit == 0) {
            sqlite3_step(begin);
            sqlite3_reset(begin);
        }
        const std::string& key = keys[static_cast<std::size_t>(i % kKeyCount)];
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, i);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
        if (perCommit > 1 && ++i % perCommit == 0) {
            sqlite3_step(commit);
            sqlite3_reset(commit);
        } else if (perCommit <= 1) {
            ++i;
        }
    }
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    state.SetItemsProcessed(state.iterations());
    sqlite3_finalize(upsert);
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteUpsert)->Arg(1)->Arg(10)->Arg(100)->UseRealTime();

}  // namespace
