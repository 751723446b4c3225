#include "platform/storage/Storage.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "platform/diag/Log.h"

namespace purr::platform {

namespace {

constexpr char kTag[] = "storage";
constexpr int kBusyTimeoutMs = 3000;

// Every stored value is (type code, value) and, for date-times, the kind in its own column, so
// that all 64 bits of the ticks stay the ticks. Without rowids each table is one b-tree keyed by
// its names, so a write touches one tree, not a table and its index.
constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT "
    "ROWID;"
    "CREATE TABLE IF NOT EXISTS saves(file TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL, value,"
    " kind INTEGER, PRIMARY KEY(file, key)) WITHOUT ROWID;";

// --- little-endian byte packing, the same on every device ---

void PutU32(std::string& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    out.append(bytes, 4);
}

std::uint32_t GetU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A value ready to bind: the column holds one of these SQLite storage classes.
struct Encoded {
    int type = 0;
    int storage = SQLITE_NULL;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes;  // text or blob
    std::optional<int> kind;
};

Encoded Encode(const StoredValue& value) {
    Encoded e;
    e.type = static_cast<int>(value.index());
    std::visit(
        [&e](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, bool>) {
                e.storage = SQLITE_INTEGER;
                e.integer = v;
            } else if constexpr (std::is_same_v<T, float>) {
                if (std::isnan(v)) {
                    // SQLite turns a NaN into NULL, so its bit pattern goes in a blob instead.
                    e.storage = SQLITE_BLOB;
                    PutU32(e.bytes, std::bit_cast<std::uint32_t>(v));
                } else {
                    e.storage = SQLITE_FLOAT;
                    e.real = v;  // every float is exactly a double
                }
            } else if constexpr (std::is_same_v<T, std::string>) {
                e.storage = SQLITE_TEXT;
                e.bytes = v;
            } else if constexpr (std::is_same_v<T, Color>) {
                e.storage = SQLITE_BLOB;
                for (float f : {v.r, v.g, v.b, v.a}) PutU32(e.bytes, std::bit_cast<std::uint32_t>(f));
            } else if constexpr (std::is_same_v<T, DateTime>) {
                e.storage = SQLITE_INTEGER;
                e.integer = v.ticks;
                e.kind = static_cast<int>(v.kind);
            } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
                e.storage = SQLITE_BLOB;
                e.bytes.reserve(v.size() * 4);
                for (std::int32_t i : v) PutU32(e.bytes, static_cast<std::uint32_t>(i));
            } else {
                static_assert(std::is_same_v<T, std::vector<std::string>>);
                e.storage = SQLITE_BLOB;
                for (const std::string& s : v) {
                    PutU32(e.bytes, static_cast<std::uint32_t>(s.size()));
                    e.bytes += s;
                }
            }
        },
        value);
    return e;
}

// Reads one stored value from a row; nothing when the row does not hold what its type code says.
std::optional<StoredValue> Decode(sqlite3_stmt* s, int typeCol, int valueCol, int kindCol) {
    const std::int64_t type = sqlite3_column_int64(s, typeCol);
    const int storage = sqlite3_column_type(s, valueCol);
    const auto* blob = static_cast<const unsigned char*>(
        storage == SQLITE_BLOB ? sqlite3_column_blob(s, valueCol) : nullptr);
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(s, valueCol));
    switch (type) {
        case static_cast<int>(ValueType::Int): {
            if (storage != SQLITE_INTEGER) return std::nullopt;
            const std::int64_t v = sqlite3_column_int64(s, valueCol);
            if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
            return StoredValue(std::in_place_index<0>, static_cast<std::int32_t>(v));
        }
        case static_cast<int>(ValueType::Float): {
            if (storage == SQLITE_BLOB && size == 4) return StoredValue(std::bit_cast<float>(GetU32(blob)));
            if (storage != SQLITE_FLOAT) return std::nullopt;
            const double d = sqlite3_column_double(s, valueCol);
            if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return std::nullopt;
            return StoredValue(static_cast<float>(d));
        }
        case static_cast<int>(ValueType::String): {
            if (storage != SQLITE_TEXT) return std::nullopt;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, valueCol));
            const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(s, valueCol));
            return StoredValue(std::string(text ? text : "", text ? bytes : 0));
        }
        case static_cast<int>(ValueType::Bool): {
            if (storage != SQLITE_INTEGER) return std::nullopt;
            const std::int64_t v = sqlite3_column_int64(s, valueCol);
            if (v != 0 && v != 1) return std::nullopt;
            return StoredValue(v == 1);
        }
        case static_cast<int>(ValueType::Color): {
            if (storage != SQLITE_BLOB || size != 16) return std::nullopt;
            return StoredValue(
                Color{std::bit_cast<float>(GetU32(blob)), std::bit_cast<float>(GetU32(blob + 4)),
                      std::bit_cast<float>(GetU32(blob + 8)), std::bit_cast<float>(GetU32(blob + 12))});
        }
        case static_cast<int>(ValueType::DateTime): {
            if (storage != SQLITE_INTEGER || kindCol < 0 || sqlite3_column_type(s, kindCol) != SQLITE_INTEGER)
                return std::nullopt;
            const std::int64_t kind = sqlite3_column_int64(s, kindCol);
            if (kind != static_cast<int>(DateTimeKind::Utc) && kind != static_cast<int>(DateTimeKind::Local))
                return std::nullopt;
            return StoredValue(DateTime{sqlite3_column_int64(s, valueCol), static_cast<DateTimeKind>(kind)});
        }
        case static_cast<int>(ValueType::IntList): {
            if (storage != SQLITE_BLOB || size % 4 != 0) return std::nullopt;
            std::vector<std::int32_t> list(size / 4);
            for (std::size_t i = 0; i < list.size(); ++i)
                list[i] = static_cast<std::int32_t>(GetU32(blob + 4 * i));
            return StoredValue(std::move(list));
        }
        case static_cast<int>(ValueType::StringList): {
            if (storage != SQLITE_BLOB) return std::nullopt;
            std::vector<std::string> list;
            std::size_t pos = 0;
            while (pos < size) {
                if (size - pos < 4) return std::nullopt;
                const std::uint32_t len = GetU32(blob + pos);
                pos += 4;
                if (len > size - pos) return std::nullopt;
                list.emplace_back(reinterpret_cast<const char*>(blob + pos), len);
                pos += len;
            }
            return StoredValue(std::move(list));
        }
        default:
            return std::nullopt;
    }
}

// Binds text without copying; an empty view may have no data, which SQLite would read as NULL.
void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    sqlite3_bind_text64(s, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void BindEncoded(sqlite3_stmt* s, int typeIndex, int valueIndex, int kindIndex, const Encoded& e) {
    sqlite3_bind_int(s, typeIndex, e.type);
    switch (e.storage) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(s, valueIndex, e.integer);
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(s, valueIndex, e.real);
            break;
        case SQLITE_TEXT:
            BindText(s, valueIndex, e.bytes);
            break;
        case SQLITE_BLOB:
            // A string's data is never null, so an empty list is a zero-length blob, not NULL.
            sqlite3_bind_blob64(s, valueIndex, e.bytes.data(), e.bytes.size(), SQLITE_STATIC);
            break;
        default:
            sqlite3_bind_null(s, valueIndex);
            break;
    }
    if (kindIndex > 0) {
        if (e.kind)
            sqlite3_bind_int(s, kindIndex, *e.kind);
        else
            sqlite3_bind_null(s, kindIndex);
    }
}

std::string ColumnString(sqlite3_stmt* s, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    if (!text) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, col)));
}

// Resets a cached statement when a call is done with it, whichever way the call leaves.
class Use {
  public:
    explicit Use(sqlite3_stmt* s) : s_(s) {}
    ~Use() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

  private:
    sqlite3_stmt* s_;
};

// The log takes one line per event; SQLite's reports may run to several.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    constexpr std::size_t kMax = 160;
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr std::string_view kSiblings[] = {"-wal", "-shm", "-journal"};

// Why a database could not be used. Only Broken moves the file aside: its contents are the fault
// (corrupt pages, not a database, someone else's tables). Everything else — no permission, an I/O
// error, a full disk, a lock, a read-only mount — is the world's fault, and the save stays put.
enum class Failure { None, Broken, Unavailable };

struct Attempt {
    Failure failure = Failure::None;
    std::string why;
};

Failure Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Failure::Broken;
        default:
            return Failure::Unavailable;
    }
}

bool Exec(sqlite3* db, const char* sql, std::string& why, int& rc) {
    char* err = nullptr;
    rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc == SQLITE_OK) return true;
    why = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    return false;
}

// A file: URI for `p`, so that a name with '?' or '#' in it stays a name.
std::string UriOf(const std::filesystem::path& p, std::string_view query) {
    std::string out = "file:";
    for (unsigned char c : p.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~' || c >= 0x80) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    out += '?';
    out += query;
    return out;
}

// A write the file has not taken yet: a preference (file empty and `pref` set) or a keyed save.
struct PendingKey {
    bool pref = false;
    std::string file;
    std::string key;
    auto operator<=>(const PendingKey&) const = default;
};
using PendingValue = std::optional<StoredValue>;  // none: the preference was deleted

// Frames between two tries at writing what a failing disk refused (about a second).
constexpr int kRetryEveryFrames = 60;

using WriteList = std::vector<std::pair<PendingKey, PendingValue>>;

// The statements that write, on one connection.
struct WriteStatements {
    sqlite3_stmt* prefSet = nullptr;
    sqlite3_stmt* prefDelete = nullptr;
    sqlite3_stmt* saveSet = nullptr;
};

constexpr char kPrefSetSql[] =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr char kPrefDeleteSql[] = "DELETE FROM prefs WHERE key = ?1";
constexpr char kSaveSetSql[] =
    "INSERT INTO saves(file, key, type, value, kind) VALUES(?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT(file, key) DO UPDATE SET type = excluded.type, value = excluded.value,"
    " kind = excluded.kind";

// One statement for one write: SQLite's code, and in `what` the words the log uses for it.
int StepWrite(const WriteStatements& st, const PendingKey& k, const PendingValue& v, const char*& what) {
    if (k.pref && !v) {
        what = "deleting a preference";
        Use use(st.prefDelete);
        BindText(st.prefDelete, 1, k.key);
        return sqlite3_step(st.prefDelete);
    }
    const Encoded e = Encode(*v);
    if (k.pref) {
        what = "writing a preference";
        Use use(st.prefSet);
        BindText(st.prefSet, 1, k.key);
        BindEncoded(st.prefSet, 2, 3, 0, e);
        return sqlite3_step(st.prefSet);
    }
    what = "saving a value";
    Use use(st.saveSet);
    BindText(st.saveSet, 1, k.file);
    BindText(st.saveSet, 2, k.key);
    BindEncoded(st.saveSet, 3, 4, 5, e);
    return sqlite3_step(st.saveSet);
}

// Commits batches handed over by the game's thread, one at a time and in order, on a connection of
// its own, so that the frame does not wait for the disk's sync. Reads meanwhile come from the
// store's memory, which already holds the batch.
class BackgroundCommitter {
public:
    struct Outcome {
        std::uint64_t batch = 0;  // its number, counted from 1 in the order handed over
        bool ok = true;
        std::string what;     // the step that failed, in the log's words
        std::string message;  // SQLite's report
        WriteList writes;     // the batch, when it failed: nothing of it reached the file
    };

    BackgroundCommitter(std::filesystem::path file, std::atomic<std::uint64_t>& commits,
                        std::atomic<std::uint64_t>& background)
        : file_(std::move(file)), commits_(commits), background_(background), thread_([this] { Loop(); }) {}
    ~BackgroundCommitter() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    BackgroundCommitter(const BackgroundCommitter&) = delete;
    BackgroundCommitter& operator=(const BackgroundCommitter&) = delete;

    // Whether batches were handed over whose outcome is not taken yet (the game's thread only).
    bool Busy() const { return taken_ != submitted_; }

    // Queues a batch behind the others; its number.
    std::uint64_t Submit(WriteList writes) {
        std::uint64_t n;
        {
            std::lock_guard lock(m_);
            n = ++submitted_;
            queue_.push_back({n, std::move(writes)});
        }
        cv_.notify_all();
        return n;
    }

    // The failures among the batches done since the last call; with `wait`, once every batch
    // handed over is done. Without, nothing when the worker is busy reporting.
    std::vector<Outcome> Take(bool wait) {
        std::unique_lock lock(m_, std::defer_lock);
        if (wait)
            lock.lock();
        else if (!lock.try_lock())
            return {};
        if (wait) cv_.wait(lock, [this] { return done_ == submitted_; });
        taken_ = done_;
        std::vector<Outcome> out;
        out.swap(failures_);
        return out;
    }

    // Holds every batch before it starts, until released (for tests of a kill in that moment).
    void Hold(bool on) {
        {
            std::lock_guard lock(m_);
            held_ = on;
        }
        cv_.notify_all();
    }

private:
    void Loop() {
        std::unique_lock lock(m_);
        for (;;) {
            cv_.wait(lock, [this] { return stop_ || (!queue_.empty() && !held_); });
            if (!queue_.empty() && !held_) {
                auto [n, writes] = std::move(queue_.front());
                queue_.pop_front();
                lock.unlock();
                Outcome o = Run(std::move(writes));
                o.batch = n;
                lock.lock();
                ++done_;
                if (!o.ok) failures_.push_back(std::move(o));
                cv_.notify_all();
                continue;
            }
            if (stop_) break;
        }
        lock.unlock();
        Close();
    }

    Outcome Run(WriteList writes) {
        Outcome o;
        auto fail = [&](const char* what, int rc) {
            o.ok = false;
            o.what = what;
            o.message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            o.writes = std::move(writes);
            return o;
        };
        if (!db_) {
            std::string why;
            if (const int rc = Open(why); rc != SQLITE_OK) {
                fail("committing preferences", rc);
                o.message = why;
                return o;
            }
        }
        if (const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return fail("starting the frame's preference writes", rc);
        for (const auto& [k, v] : writes) {
            const char* what = "";
            const int rc = StepWrite(st_, k, v, what);
            if (rc != SQLITE_DONE && rc != SQLITE_ROW) return fail(what, rc);
        }
        if (const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return fail("committing preferences", rc);
        ++commits_;
        ++background_;
        return o;
    }

    // The game's connection made and checked the file; this one only writes to it, as durably.
    int Open(std::string& why) {
        int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
        }
        for (auto [stmt, sql] : {std::pair{&st_.prefSet, kPrefSetSql}, std::pair{&st_.prefDelete, kPrefDeleteSql},
                                 std::pair{&st_.saveSet, kSaveSetSql}})
            if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) {
            why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            Close();
            return rc == SQLITE_OK ? SQLITE_ERROR : rc;
        }
        return SQLITE_OK;
    }

    void Close() {
        for (sqlite3_stmt** s : {&st_.prefSet, &st_.prefDelete, &st_.saveSet}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    const std::filesystem::path file_;
    std::atomic<std::uint64_t>& commits_;
    std::atomic<std::uint64_t>& background_;
    sqlite3* db_ = nullptr;  // the worker's own
    WriteStatements st_;
    std::uint64_t taken_ = 0;  // the game's thread's
    std::mutex m_;
    std::condition_variable cv_;
    std::uint64_t submitted_ = 0;  // written by the game's thread, under the lock
    std::uint64_t done_ = 0;
    std::deque<std::pair<std::uint64_t, WriteList>> queue_;
    std::vector<Outcome> failures_;
    bool held_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: it starts once everything above is there
};

}  // namespace

struct Storage::Impl {
    std::filesystem::path file;
    sqlite3* db = nullptr;
    Storage::Mode mode = Storage::Mode::File;
    bool loggedError = false;
    bool loggedBadValue = false;
    bool writesFailed = false;
    int batchDepth = 0;
    std::atomic<std::uint64_t> commits{0};
    std::atomic<std::uint64_t> backgroundCommits{0};
    // The outermost batch is committed off the frame: its writes wait here until it ends.
    bool offFrame = false;
    WriteList offFrameWrites;
    std::unique_ptr<BackgroundCommitter> committer;  // made at the first such batch
    // For each key in a batch on its way, the number of the last batch that holds it.
    std::map<PendingKey, std::uint64_t> offFrameLatest;
    bool holdBackground = false;
    int framesSinceRetry = 0;
    // Writes of the open transaction, so that a commit the disk refuses loses none of them.
    std::vector<std::pair<PendingKey, PendingValue>> txLog;
    // Writes the file refused; reads see them, and they are written again until the file takes them.
    std::map<PendingKey, PendingValue> unsaved;
    // What the store holds, for every key read or written this run (none: known to be missing), so
    // that a value read every frame costs no query. Every write goes through it; values the file
    // cannot give are never kept here, and a closed store takes it along.
    std::unordered_map<std::string, PendingValue> mirror;
    std::uint64_t queries = 0;  // value reads that went to the database

    sqlite3_stmt* prefGet = nullptr;
    sqlite3_stmt* prefSet = nullptr;
    sqlite3_stmt* prefDelete = nullptr;
    sqlite3_stmt* prefAll = nullptr;
    sqlite3_stmt* saveGet = nullptr;
    sqlite3_stmt* saveSet = nullptr;
    sqlite3_stmt* fileAny = nullptr;
    sqlite3_stmt* fileAll = nullptr;
    sqlite3_stmt* fileKeys = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;

    explicit Impl(std::filesystem::path f) : file(std::move(f)) {}
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() { Close(); }

    void Finalize() {
        for (sqlite3_stmt** s : {&prefGet, &prefSet, &prefDelete, &prefAll, &saveGet, &saveSet, &fileAny,
                                 &fileAll, &fileKeys, &begin, &commit}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
    }

    void Close() {
        Finalize();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    // Prepares everything once; a database whose tables are not ours fails here.
    int Prepare(std::string& why) {
        struct {
            sqlite3_stmt** stmt;
            const char* sql;
        } const table[] = {
            {&prefGet, "SELECT type, value FROM prefs WHERE key = ?1"},
            {&prefSet, kPrefSetSql},
            {&prefDelete, kPrefDeleteSql},
            {&prefAll, "SELECT key, type, value FROM prefs ORDER BY key"},
            {&saveGet, "SELECT type, value, kind FROM saves WHERE file = ?1 AND key = ?2"},
            {&saveSet, kSaveSetSql},
            {&fileAny, "SELECT 1 FROM saves WHERE file = ?1 LIMIT 1"},
            {&fileAll, "SELECT DISTINCT file FROM saves ORDER BY file"},
            {&fileKeys, "SELECT key, type, value, kind FROM saves WHERE file = ?1 ORDER BY key"},
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
        };
        for (const auto& entry : table) {
            const int rc =
                sqlite3_prepare_v3(db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.stmt, nullptr);
            if (rc != SQLITE_OK) {
                why = sqlite3_errmsg(db);
                return rc;
            }
        }
        return SQLITE_OK;
    }

    // Run-time trouble is logged once per store; the caller carries on with its default.
    void Fail(std::string_view what, int rc) { FailWith(what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)); }
    void FailWith(std::string_view what, std::string_view message) {
        if (loggedError) return;
        loggedError = true;
        LogLine(kTag, "error while " + std::string(what) + " in " + file.string() + ": " + std::string(message) +
                          "; carrying on with defaults");
    }

    // Waits for the batch committed off the frame, if one is on its way (with `wait` false, only
    // looks whether it is done). One the file refused is handled as a refused commit of the frame:
    // its writes wait in memory, readable, and are written again later.
    void Settle(bool wait = true) {
        if (!committer || !committer->Busy()) return;
        if (wait && holdBackground) {
            holdBackground = false;
            committer->Hold(false);
        }
        for (BackgroundCommitter::Outcome& o : committer->Take(wait)) {
            writesFailed = true;
            FailWith(o.what, o.message);
            // A later batch on its way holds a newer value of a key: that one stands.
            for (auto& [k, v] : o.writes)
                if (auto it = offFrameLatest.find(k); it == offFrameLatest.end() || it->second == o.batch)
                    unsaved[k] = std::move(v);
        }
        if (!committer->Busy()) offFrameLatest.clear();
    }

    void SubmitOffFrame() {
        offFrame = false;
        if (offFrameWrites.empty()) return;
        if (!committer) {
            committer = std::make_unique<BackgroundCommitter>(file, commits, backgroundCommits);
            if (holdBackground) committer->Hold(true);
        }
        WriteList writes;
        writes.swap(offFrameWrites);
        std::vector<PendingKey> keys;
        keys.reserve(writes.size());
        for (const auto& [k, v] : writes) keys.push_back(k);
        const std::uint64_t n = committer->Submit(std::move(writes));
        for (PendingKey& k : keys) offFrameLatest.insert_or_assign(std::move(k), n);
    }

    void BadValue(std::string_view where, std::string_view key) {
        if (loggedBadValue) return;
        loggedBadValue = true;
        LogLine(kTag, "stored value of " + std::string(where) + " '" + std::string(key) +
                          "' is not readable; using the default");
    }

    bool InTransaction() const { return db && !sqlite3_get_autocommit(db); }

    // Steps a statement to its end; true when it took.
    bool Run(sqlite3_stmt* s, std::string_view what) {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        Fail(what, rc);
        return false;
    }

    void BeginFrame() {
        if (offFrame || InTransaction()) return;
        // What went before lands first.
        Settle();
        Use use(begin);
        // When the lock is not to be had, writes still land, one commit each.
        Run(begin, "starting the frame's preference writes");
    }

    // The transaction is gone (rolled back by SQLite or by us): its writes wait in memory.
    void KeepTxLogUnsaved() {
        for (auto& [k, v] : txLog) unsaved[k] = std::move(v);
        txLog.clear();
    }

    void Commit() {
        if (batchDepth > 0 || !InTransaction()) return;
        bool ok;
        {
            Use use(commit);
            ok = Run(commit, "committing preferences");
        }
        if (ok) {
            ++commits;
            txLog.clear();
            return;
        }
        writesFailed = true;
        if (InTransaction()) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        KeepTxLogUnsaved();
    }

    bool WriteNow(const PendingKey& k, const PendingValue& v);
    bool Write(const PendingKey& k, PendingValue v);
    void RetryUnsaved();
    static std::string MirrorKey(bool pref, std::string_view fileName, std::string_view key) {
        // The file's length first, so that no file and key can run into another pair.
        std::string k = pref ? std::string("p") : "s" + std::to_string(fileName.size()) + ":";
        if (!pref) k += fileName;
        k += key;
        return k;
    }
    const PendingValue* Mirrored(const std::string& mirrorKey) const {
        auto it = mirror.find(mirrorKey);
        return it == mirror.end() ? nullptr : &it->second;
    }
    // The stored value of a key: from the mirror, or read once and kept there. False when the
    // database could not give it (an error or an unreadable value), which `Fail`/`BadValue` report.
    bool Lookup(bool pref, std::string_view fileName, std::string_view key, const PendingValue*& out);
    const PendingValue* Unsaved(bool pref, std::string_view fileName, std::string_view key) const {
        if (unsaved.empty()) return nullptr;
        auto it = unsaved.find(PendingKey{pref, std::string(fileName), std::string(key)});
        return it == unsaved.end() ? nullptr : &it->second;
    }

    Attempt TryOpen();
    bool OpenInMemory(sqlite3* copyFrom);
    bool OpenCopyOf(const std::filesystem::path& source, std::string& how);
    template <typename T>
    T PrefAs(std::string_view key, T def);
    template <typename T>
    T SaveAs(std::string_view fileName, std::string_view key, T def);
};

// One statement for one write; true when the database took it.
bool Storage::Impl::WriteNow(const PendingKey& k, const PendingValue& v) {
    const char* what = "";
    const int rc = StepWrite(WriteStatements{prefSet, prefDelete, saveSet}, k, v, what);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    Fail(what, rc);
    return false;
}

// A write that the disk refuses is kept in memory, read back from there and written again later;
// a newer write of the same key replaces it.
bool Storage::Impl::Write(const PendingKey& k, PendingValue v) {
    mirror.insert_or_assign(MirrorKey(k.pref, k.file, k.key), v);
    if (offFrame) {
        unsaved.erase(k);
        offFrameWrites.emplace_back(k, std::move(v));
        return true;
    }
    Settle();
    if (WriteNow(k, v)) {
        unsaved.erase(k);
        if (InTransaction()) txLog.emplace_back(k, std::move(v));
        return true;
    }
    writesFailed = true;
    // A full disk or an I/O error rolls the whole transaction back, not just this statement.
    if (!InTransaction()) KeepTxLogUnsaved();
    unsaved[k] = std::move(v);
    return false;
}

void Storage::Impl::RetryUnsaved() {
    if (unsaved.empty() || batchDepth > 0 || !db) return;
    framesSinceRetry = 0;
    BeginFrame();
    std::map<PendingKey, PendingValue> again;
    again.swap(unsaved);
    for (auto& [k, v] : again) Write(k, std::move(v));
}

// One try at opening `file` as our database, checked and ready.
Attempt Storage::Impl::TryOpen() {
    Attempt a;
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](Failure failure, std::string why) {
        a.failure = failure;
        a.why = std::move(why);
        Close();
        return a;
    };
    if (rc != SQLITE_OK) return fail(Classify(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // Until the file is known to be good, closing must not fold the WAL into it: a broken file is
    // moved aside as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW ? OneLine(ColumnString(check, 0)) : std::string();
    std::string why = rc == SQLITE_ROW ? verdict : std::string(sqlite3_errmsg(db));
    if (rc != SQLITE_ROW) rc = sqlite3_extended_errcode(db);
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(Classify(rc), why);
    if (verdict != "ok") return fail(Failure::Broken, "integrity check: " + verdict);

    if (sqlite3_db_readonly(db, "main") == 1) return fail(Failure::Unavailable, "the file is read-only");

    // Our own database needs no write here (a running game may hold the write lock). Otherwise the
    // tables are made, and our statements tried on them, in a transaction that a foreign database
    // rolls back, so that it too is moved aside as it was found.
    if (Prepare(why) != SQLITE_OK) {
        Finalize();
        if (!Exec(db, "BEGIN IMMEDIATE", why, rc)) return fail(Classify(rc), why);
        if (!Exec(db, kSchema, why, rc)) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(Classify(rc), why);
        }
        if ((rc = Prepare(why)) != SQLITE_OK) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            // Tables of ours that our statements cannot use: someone else's database.
            return fail((rc & 0xff) == SQLITE_ERROR ? Failure::Broken : Classify(rc), why);
        }
        if (!Exec(db, "COMMIT", why, rc)) return fail(Classify(rc), why);
    }
    if (!Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", why, rc)) return fail(Classify(rc), why);

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return a;
}

// A store that lives for this run only, empty or a copy of `copyFrom`; false when the copy fails.
bool Storage::Impl::OpenInMemory(sqlite3* copyFrom) {
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        Close();
        return false;
    }
    if (copyFrom) {
        sqlite3_backup* b = sqlite3_backup_init(db, "main", copyFrom, "main");
        const int rc = b ? sqlite3_backup_step(b, -1) : SQLITE_ERROR;
        if (b) sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE) {
            Close();
            return false;
        }
    }
    std::string why;
    int rc;
    if (!Exec(db, kSchema, why, rc) || Prepare(why) != SQLITE_OK) {
        Close();
        return false;
    }
    return true;
}

// Reads `source` into a store in memory without writing a byte beside it. First as a reader among
// others; then, when a lock or a missing shared-memory file is in the way, as a file nobody writes.
bool Storage::Impl::OpenCopyOf(const std::filesystem::path& source, std::string& how) {
    for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
        sqlite3* ro = nullptr;
        bool ok = sqlite3_open_v2(UriOf(source, query).c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                  nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_busy_timeout(ro, kBusyTimeoutMs / 3);
            sqlite3_stmt* check = nullptr;
            ok = sqlite3_prepare_v2(ro, "PRAGMA quick_check(1)", -1, &check, nullptr) == SQLITE_OK &&
                 sqlite3_step(check) == SQLITE_ROW && ColumnString(check, 0) == "ok";
            sqlite3_finalize(check);
        }
        ok = ok && OpenInMemory(ro);
        sqlite3_close_v2(ro);
        if (ok) {
            how = query;
            return true;
        }
    }
    return false;
}

namespace {

// Picks a name beside `file` that neither the database nor its siblings use yet.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::filesystem::path base = WithSuffix(file, ".broken-" + UtcStamp());
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = base;
        if (n > 1) {
            candidate += "-";
            candidate += std::to_string(n);
        }
        std::error_code ec;
        bool taken = std::filesystem::exists(std::filesystem::symlink_status(candidate, ec));
        for (std::string_view s : kSiblings)
            taken = taken ||
                    std::filesystem::exists(std::filesystem::symlink_status(WithSuffix(candidate, s), ec));
        if (!taken) return candidate;
    }
}

// Renames the database and its siblings, siblings first: a WAL left behind without its database
// would be replayed into the next, fresh one.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& why) {
    aside = AsideName(file);
    std::error_code ec;
    for (std::string_view s : kSiblings) {
        const std::filesystem::path sibling = WithSuffix(file, s);
        if (!std::filesystem::exists(std::filesystem::symlink_status(sibling, ec))) continue;
        std::filesystem::rename(sibling, WithSuffix(aside, s), ec);
        if (ec) {
            why = ec.message();
            return false;
        }
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    return true;
}

bool IsRegularFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::status(p, ec));
}

// Whether anything is at `p` (a file we may not even look into counts).
bool SomethingAt(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

}  // namespace

Storage::Storage(std::filesystem::path file) : file_(std::move(file)), impl_(std::make_unique<Impl>(file_)) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);

    Attempt first = impl_->TryOpen();
    if (first.failure == Failure::None) return;

    const std::string name = file_.string();
    const char* const kNothingKept = "; nothing will be kept this run";

    if (first.failure == Failure::Unavailable) {
        // The save stays where it is, untouched, and is tried again at the next start. Meanwhile
        // the pets are there, on a copy, if the file can be read at all.
        std::string how;
        if (IsRegularFile(file_) && impl_->OpenCopyOf(file_, how)) {
            impl_->mode = Mode::ReadOnlyCopy;
            LogLine(kTag, name + " cannot be used (" + first.why + "); playing on a copy of it" +
                              (how == "mode=ro" ? "" : " as last written to the file itself") + kNothingKept);
            return;
        }
        impl_->OpenInMemory(nullptr);
        if (SomethingAt(file_)) {
            impl_->mode = Mode::Unreadable;
            LogLine(kTag, name + " cannot be opened (" + first.why + ") nor read; left as it is and started empty" +
                              kNothingKept);
        } else {
            impl_->mode = Mode::MemoryOnly;
            LogLine(kTag, name + " cannot be made (" + first.why + ")" + kNothingKept);
        }
        return;
    }

    if (!IsRegularFile(file_)) {
        impl_->OpenInMemory(nullptr);
        impl_->mode = Mode::MemoryOnly;
        LogLine(kTag, name + " is not a file (" + first.why + ")" + kNothingKept);
        return;
    }

    std::string moveWhy;
    std::filesystem::path aside;
    if (!MoveAside(file_, aside, moveWhy)) {
        impl_->OpenInMemory(nullptr);
        impl_->mode = Mode::Unreadable;
        LogLine(kTag, name + " is unusable (" + first.why + ") and cannot be moved aside (" + moveWhy + ")" +
                          kNothingKept);
        return;
    }
    movedAside_ = aside;

    Attempt fresh = impl_->TryOpen();
    if (fresh.failure == Failure::None) {
        LogLine(kTag, name + " is unusable (" + first.why + "); moved it to " + aside.string() +
                          " and started with empty stores");
        return;
    }
    impl_->OpenInMemory(nullptr);
    impl_->mode = Mode::MemoryOnly;
    LogLine(kTag, name + " is unusable (" + first.why + "); moved it to " + aside.string() +
                      " but cannot make a new one (" + fresh.why + ")" + kNothingKept);
}

Storage::~Storage() {
    impl_->batchDepth = 0;
    if (impl_->offFrame) impl_->SubmitOffFrame();
    if (impl_->committer) {
        impl_->Settle();
        impl_->committer.reset();
    }
    if (impl_->db) {
        impl_->RetryUnsaved();
        impl_->Commit();
    }
}

Storage::Mode Storage::GetMode() const { return impl_->mode; }
bool Storage::WritesFailed() const {
    impl_->Settle(false);
    return impl_->writesFailed;
}
bool Storage::HasUnsavedChanges() const {
    impl_->Settle(false);
    return !impl_->unsaved.empty();
}

// --- preference store ---

bool Storage::Impl::Lookup(bool pref, std::string_view fileName, std::string_view key, const PendingValue*& out) {
    std::string mk = MirrorKey(pref, fileName, key);
    if ((out = Mirrored(mk))) return true;
    sqlite3_stmt* s = pref ? prefGet : saveGet;
    Use use(s);
    BindText(s, 1, pref ? key : fileName);
    if (!pref) BindText(s, 2, key);
    ++queries;
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) {
        out = &mirror.emplace(std::move(mk), std::nullopt).first->second;
        return true;
    }
    if (rc != SQLITE_ROW) {
        Fail(pref ? "reading a preference" : "loading a saved value", rc);
        return false;
    }
    std::optional<StoredValue> v = pref ? Decode(s, 0, 1, -1) : Decode(s, 0, 1, 2);
    if (!v) {
        if (pref)
            BadValue("preference", key);
        else
            BadValue(std::string(fileName) + " key", key);
        return false;
    }
    out = &mirror.emplace(std::move(mk), std::move(v)).first->second;
    return true;
}

template <typename T>
T Storage::Impl::PrefAs(std::string_view key, T def) {
    if (!db) return def;
    const PendingValue* p = Unsaved(true, "", key);
    if (!p && !Lookup(true, "", key, p)) return def;
    if (const T* got = *p ? std::get_if<T>(&**p) : nullptr) return *got;
    return def;  // missing, or held under another type
}

template <typename T>
T Storage::Impl::SaveAs(std::string_view fileName, std::string_view key, T def) {
    if (!db) return def;
    const PendingValue* p = Unsaved(false, fileName, key);
    if (!p && !Lookup(false, fileName, key, p)) return def;
    if (const T* got = *p ? std::get_if<T>(&**p) : nullptr) return *got;
    return def;
}

bool Storage::HasKey(std::string_view key) const {
    if (!impl_->db) return false;
    if (const PendingValue* p = impl_->Unsaved(true, "", key)) return p->has_value();
    const PendingValue* p = nullptr;
    if (impl_->Lookup(true, "", key, p)) return p->has_value();
    // Not readable: whether a row is there at all.
    Use use(impl_->prefGet);
    BindText(impl_->prefGet, 1, key);
    ++impl_->queries;
    const int rc = sqlite3_step(impl_->prefGet);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->Fail("reading a preference", rc);
    return rc == SQLITE_ROW;
}

std::int32_t Storage::GetInt(std::string_view key, std::int32_t def) const {
    return impl_->PrefAs(key, def);
}
float Storage::GetFloat(std::string_view key, float def) const {
    return impl_->PrefAs(key, def);
}
std::string Storage::GetString(std::string_view key, std::string_view def) const {
    return impl_->PrefAs(key, std::string(def));
}

void Storage::SetInt(std::string_view key, std::int32_t value) {
    if (!impl_->db) return;
    impl_->BeginFrame();
    impl_->Write({true, "", std::string(key)}, StoredValue(value));
}
void Storage::SetFloat(std::string_view key, float value) {
    if (!impl_->db) return;
    impl_->BeginFrame();
    impl_->Write({true, "", std::string(key)}, StoredValue(value));
}
void Storage::SetString(std::string_view key, std::string_view value) {
    if (!impl_->db) return;
    impl_->BeginFrame();
    impl_->Write({true, "", std::string(key)}, StoredValue(std::string(value)));
}

void Storage::DeleteKey(std::string_view key) {
    if (!impl_->db) return;
    impl_->BeginFrame();
    impl_->Write({true, "", std::string(key)}, std::nullopt);
}

void Storage::Flush() {
    if (!impl_->db) return;
    impl_->Settle();
    impl_->RetryUnsaved();
    impl_->Commit();
}

void Storage::EndFrame() {
    if (!impl_->db) return;
    impl_->Settle(false);
    if (!impl_->unsaved.empty() && ++impl_->framesSinceRetry >= kRetryEveryFrames) impl_->RetryUnsaved();
    impl_->Commit();
}

void Storage::BeginBatch(Commit when) {
    Impl& i = *impl_;
    if (i.batchDepth == 0 && when == Commit::OffFrame && i.db && i.mode == Mode::File && !i.InTransaction()) {
        i.offFrame = true;
    } else if (i.db) {
        i.BeginFrame();
    }
    ++i.batchDepth;
}

void Storage::EndBatch() {
    if (impl_->batchDepth == 0) return;
    if (--impl_->batchDepth > 0 || !impl_->db) return;
    if (impl_->offFrame)
        impl_->SubmitOffFrame();
    else
        impl_->Commit();
}

SaveBatch::SaveBatch(Storage& storage, Storage::Commit when) : storage_(&storage) { storage_->BeginBatch(when); }

SaveBatch::~SaveBatch() {
    if (storage_) storage_->EndBatch();
}

// --- keyed save-file store ---

bool Storage::Exists(std::string_view fileName, std::string_view key) const {
    if (!impl_->db) return false;
    if (const PendingValue* p = impl_->Unsaved(false, fileName, key)) return p->has_value();
    const PendingValue* p = nullptr;
    if (impl_->Lookup(false, fileName, key, p)) return p->has_value();
    // Not readable: whether a row is there at all.
    Use use(impl_->saveGet);
    BindText(impl_->saveGet, 1, fileName);
    BindText(impl_->saveGet, 2, key);
    ++impl_->queries;
    const int rc = sqlite3_step(impl_->saveGet);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->Fail("loading a saved value", rc);
    return rc == SQLITE_ROW;
}

bool Storage::FileExists(std::string_view fileName) const {
    if (!impl_->db) return false;
    impl_->Settle();
    for (const auto& [k, v] : impl_->unsaved)
        if (!k.pref && k.file == fileName && v) return true;
    Use use(impl_->fileAny);
    BindText(impl_->fileAny, 1, fileName);
    const int rc = sqlite3_step(impl_->fileAny);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->Fail("looking for a save file", rc);
    return rc == SQLITE_ROW;
}

std::int32_t Storage::LoadInt(std::string_view fileName, std::string_view key, std::int32_t def) const {
    return impl_->SaveAs(fileName, key, def);
}
float Storage::LoadFloat(std::string_view fileName, std::string_view key, float def) const {
    return impl_->SaveAs(fileName, key, def);
}
bool Storage::LoadBool(std::string_view fileName, std::string_view key, bool def) const {
    return impl_->SaveAs(fileName, key, def);
}
std::string Storage::LoadString(std::string_view fileName, std::string_view key, std::string_view def) const {
    return impl_->SaveAs(fileName, key, std::string(def));
}
Color Storage::LoadColor(std::string_view fileName, std::string_view key, Color def) const {
    return impl_->SaveAs(fileName, key, def);
}
DateTime Storage::LoadDateTime(std::string_view fileName, std::string_view key, DateTime def) const {
    return impl_->SaveAs(fileName, key, def);
}
std::vector<std::int32_t> Storage::LoadIntList(std::string_view fileName, std::string_view key,
                                               std::vector<std::int32_t> def) const {
    return impl_->SaveAs(fileName, key, std::move(def));
}
std::vector<std::string> Storage::LoadStringList(std::string_view fileName, std::string_view key,
                                                 std::vector<std::string> def) const {
    return impl_->SaveAs(fileName, key, std::move(def));
}

void Storage::Save(std::string_view fileName, std::string_view key, const StoredValue& value) {
    if (!impl_->db) return;
    if (impl_->offFrame) {
        impl_->Write({false, std::string(fileName), std::string(key)}, value);
        return;
    }
    if (impl_->batchDepth > 0) impl_->BeginFrame();
    const bool alone = !impl_->InTransaction();
    if (impl_->Write({false, std::string(fileName), std::string(key)}, value) && alone) ++impl_->commits;
    // Outside a frame's transaction the statement committed itself; inside one, committing now
    // makes the save durable and takes the frame's preferences along.
    impl_->Commit();
}

// --- inspection ---

std::uint64_t Storage::CommitCount() const { return impl_->commits; }
std::uint64_t Storage::OffFrameCommitCount() const { return impl_->backgroundCommits; }

void Storage::HoldOffFrameCommits(bool hold) {
    impl_->holdBackground = hold;
    if (impl_->committer) impl_->committer->Hold(hold);
}
std::uint64_t Storage::QueryCount() const { return impl_->queries; }

std::vector<std::pair<std::string, StoredValue>> Storage::AllPrefs() const {
    std::map<std::string, StoredValue> out;
    if (!impl_->db) return {};
    impl_->Settle();
    {
        Use use(impl_->prefAll);
        int rc;
        while ((rc = sqlite3_step(impl_->prefAll)) == SQLITE_ROW) {
            std::string key = ColumnString(impl_->prefAll, 0);
            if (std::optional<StoredValue> v = Decode(impl_->prefAll, 1, 2, -1))
                out.emplace(std::move(key), std::move(*v));
            else
                impl_->BadValue("preference", key);
        }
        if (rc != SQLITE_DONE) impl_->Fail("listing preferences", rc);
    }
    for (const auto& [k, v] : impl_->unsaved) {
        if (!k.pref) continue;
        if (v)
            out.insert_or_assign(k.key, *v);
        else
            out.erase(k.key);
    }
    return {out.begin(), out.end()};
}

std::vector<std::string> Storage::AllFiles() const {
    std::vector<std::string> out;
    if (!impl_->db) return out;
    impl_->Settle();
    {
        Use use(impl_->fileAll);
        int rc;
        while ((rc = sqlite3_step(impl_->fileAll)) == SQLITE_ROW) out.push_back(ColumnString(impl_->fileAll, 0));
        if (rc != SQLITE_DONE) impl_->Fail("listing save files", rc);
    }
    bool added = false;
    for (const auto& [k, v] : impl_->unsaved)
        if (!k.pref && v && std::find(out.begin(), out.end(), k.file) == out.end()) {
            out.push_back(k.file);
            added = true;
        }
    if (added) std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::pair<std::string, StoredValue>> Storage::AllKeys(std::string_view fileName) const {
    std::map<std::string, StoredValue> out;
    if (!impl_->db) return {};
    impl_->Settle();
    {
        Use use(impl_->fileKeys);
        BindText(impl_->fileKeys, 1, fileName);
        int rc;
        while ((rc = sqlite3_step(impl_->fileKeys)) == SQLITE_ROW) {
            std::string key = ColumnString(impl_->fileKeys, 0);
            if (std::optional<StoredValue> v = Decode(impl_->fileKeys, 1, 2, 3))
                out.emplace(std::move(key), std::move(*v));
            else
                impl_->BadValue(std::string(fileName) + " key", key);
        }
        if (rc != SQLITE_DONE) impl_->Fail("listing a save file", rc);
    }
    for (const auto& [k, v] : impl_->unsaved)
        if (!k.pref && k.file == fileName && v) out.insert_or_assign(k.key, *v);
    return {out.begin(), out.end()};
}

}  // namespace purr::platform
