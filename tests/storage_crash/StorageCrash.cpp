// purrloft-storage-crash-test: the game can be killed at any moment (the phone's OS does it all the
// time), and whatever the store said was kept must be there at the next start.
//
// Each round forks a child that writes a stream of keyed saves and preferences into a store and
// tells the parent, through a pipe, which operation it starts ("op N ...") and when everything up
// to an operation is durable ("durable N"). The parent kills the child with SIGKILL after a random
// delay, then checks the database: the integrity check passes, the store opens without moving it
// aside, and its whole content is the state after the last durable operation, or, when the child
// died inside a commit, the state after that commit.
//
// Some rounds also hand batches to be committed off the frame (as the gauges' fall over time is):
// such a batch lands whole, in its place among the commits around it, or not at all.
//
// Even rounds start from a new database. Odd rounds share one database across the run, so each
// child starts on the WAL its killed predecessor left behind; those are checked on a copy.
//
// Usage: purrloft-storage-crash-test [--rounds N] [--seed S] [--max-delay-us U] [--keep]
// The rounds default to $PURR_CRASH_ROUNDS, else 300; the seed to $PURR_CRASH_SEED.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage/Storage.h"

namespace {

namespace fs = std::filesystem;
using purr::platform::Color;
using purr::platform::DateTime;
using purr::platform::DateTimeKind;
using purr::platform::Storage;
using purr::platform::StoredValue;

struct Op {
    enum Kind { SetInt, SetFloat, SetString, DeleteKey, Save, EndFrame, Flush, OffFrameBatch } kind;
    std::string file;
    std::string key;
    StoredValue value;
    std::vector<Op> parts = {};  // an off-frame batch's saves

    // Operations after which the store promises durability.
    bool Commits() const { return kind == Save || kind == EndFrame || kind == Flush; }
    // Operations that may be the last that a database holds.
    bool Lands() const { return Commits() || kind == OffFrameBatch; }
};

const char* const kSaveFiles[] = {"General.kv3", "C0.kv3", "C1.kv3", "HaveHat.kv3"};
const char* const kSaveKeys[] = {"Exp", "Sex", "Name", "NameColor", "Time", "GotActions", "Serifs", "Col_F"};
const char* const kPrefKeys[] = {"COIN",      "HEART",     "CAT_INDEX_LAST",
                                 "VOL_MUSIC", "PLAYER_ID", "GOT_BONUS_DATE"};

// A saved value of the type that key `k` holds, made from the number `v`.
StoredValue SaveValue(int k, std::int64_t v) {
    const auto i = static_cast<std::int32_t>(v % 2'000'000'000);
    switch (k) {
        case 1:
            return v % 2 == 1;
        case 2:
            return std::string(v % 3 == 0 ? "ミケ " : "Max ") + std::to_string(v);
        case 3:
            return Color{static_cast<float>(i % 1000) / 8, 0.5f, -static_cast<float>(i % 77), 1.0f};
        case 4:
            return DateTime{639'335'268'000'000'000 + v * 7919,
                            v % 2 ? DateTimeKind::Local : DateTimeKind::Utc};
        case 5:
            return std::vector<std::int32_t>(static_cast<std::size_t>(v % 4), i);
        case 6: {
            std::vector<std::string> list;
            for (int n = 0; n < v % 4; ++n) list.push_back(n == 1 ? "" : "line " + std::to_string(v + n));
            return list;
        }
        default:
            return i;
    }
}

// How often each operation comes, in percent: preference sets, deletes, keyed saves, frame ends;
// the rest are flushes. Rounds take turns so that each commit path gets rounds where it alone
// makes preferences durable.
struct Mix {
    unsigned set, del, save, endFrame, offFrame = 0;
};
constexpr Mix kMixes[] = {
    {30, 5, 40, 18},      // a bit of everything
    {55, 8, 0, 30},       // preferences only: frame ends and flushes commit them
    {10, 2, 80, 6},       // mostly keyed saves, which commit the frame's preferences as they go
    {25, 3, 15, 35, 20},  // frames, some of them handing a batch off the frame
};

// The same seed gives the child and the parent the same operations.
class OpStream {
  public:
    OpStream(std::uint64_t seed, std::int64_t valueBase, const Mix& mix)
        : gen_(seed), valueBase_(valueBase), mix_(mix) {}

    Op Next() {
        const std::int64_t v = valueBase_ + index_++;
        unsigned roll = gen_() % 100;
        if (roll < mix_.set) {
            const unsigned k = gen_() % std::size(kPrefKeys);
            if (k < 3) return {Op::SetInt, "", kPrefKeys[k], static_cast<std::int32_t>(v % 2'000'000'000)};
            if (k == 3) return {Op::SetFloat, "", kPrefKeys[k], static_cast<float>(v % 1'000'000) / 4};
            return {Op::SetString, "", kPrefKeys[k], "v" + std::to_string(v)};
        }
        roll -= mix_.set;
        if (roll < mix_.del) return {Op::DeleteKey, "", kPrefKeys[gen_() % std::size(kPrefKeys)], {}};
        roll -= mix_.del;
        if (roll < mix_.save) {
            const unsigned f = gen_() % std::size(kSaveFiles);
            const unsigned k = gen_() % std::size(kSaveKeys);
            return {Op::Save, kSaveFiles[f], kSaveKeys[k], SaveValue(static_cast<int>(k), v)};
        }
        roll -= mix_.save;
        if (roll < mix_.endFrame) return {Op::EndFrame, "", "", {}};
        roll -= mix_.endFrame;
        if (roll < mix_.offFrame) {
            // Like a minute's fall: a few keyed saves and the stamp, sometimes a preference.
            Op batch{Op::OffFrameBatch, "", "", {}};
            const unsigned n = 2 + gen_() % 4;
            for (unsigned i = 0; i < n; ++i) {
                const unsigned f = gen_() % std::size(kSaveFiles);
                const unsigned k = gen_() % std::size(kSaveKeys);
                batch.parts.push_back({Op::Save, kSaveFiles[f], kSaveKeys[k], SaveValue(static_cast<int>(k), v)});
            }
            if (gen_() % 3 == 0) batch.parts.push_back({Op::SetInt, "", "COIN", static_cast<std::int32_t>(v % 1000)});
            return batch;
        }
        return {Op::Flush, "", "", {}};
    }

  private:
    std::mt19937_64 gen_;
    std::int64_t valueBase_;
    Mix mix_;
    std::int64_t index_ = 0;
};

std::string Describe(const Op& op) {
    switch (op.kind) {
        case Op::SetInt:
            return "pref " + op.key + " " + std::to_string(std::get<std::int32_t>(op.value));
        case Op::SetFloat:
            return "pref " + op.key + " " + std::to_string(std::get<float>(op.value));
        case Op::SetString:
            return "pref " + op.key + " " + std::get<std::string>(op.value);
        case Op::DeleteKey:
            return "delete " + op.key;
        case Op::Save:
            return "save " + op.file + " " + op.key + " type " + std::to_string(op.value.index());
        case Op::EndFrame:
            return "end-frame";
        case Op::Flush:
            return "flush";
        case Op::OffFrameBatch:
            return "off-frame batch of " + std::to_string(op.parts.size());
    }
    return "?";
}

// Everything a store holds, as the parent models it and as it reads it back.
struct State {
    std::map<std::string, StoredValue> prefs;
    std::map<std::pair<std::string, std::string>, StoredValue> saves;

    void Apply(const Op& op) {
        switch (op.kind) {
            case Op::SetInt:
            case Op::SetFloat:
            case Op::SetString:
                prefs[op.key] = op.value;
                break;
            case Op::DeleteKey:
                prefs.erase(op.key);
                break;
            case Op::Save:
                saves[{op.file, op.key}] = op.value;
                break;
            case Op::EndFrame:
            case Op::Flush:
                break;
            case Op::OffFrameBatch:
                for (const Op& part : op.parts) Apply(part);
                break;
        }
    }
    std::size_t Size() const { return prefs.size() + saves.size(); }
    friend bool operator==(const State&, const State&) = default;
};

State ReadState(const Storage& s) {
    State state;
    for (auto& [key, value] : s.AllPrefs()) state.prefs.emplace(key, value);
    for (const std::string& file : s.AllFiles())
        for (auto& [key, value] : s.AllKeys(file)) state.saves.emplace(std::make_pair(file, key), value);
    return state;
}

// The first difference between two states, for the failure report.
std::string FirstDifference(const State& want, const State& got) {
    for (const auto& [k, v] : want.prefs) {
        auto it = got.prefs.find(k);
        if (it == got.prefs.end()) return "pref " + k + " missing";
        if (!(it->second == v)) return "pref " + k + " differs";
    }
    for (const auto& [k, v] : got.prefs)
        if (!want.prefs.count(k)) return "pref " + k + " should not be there";
    for (const auto& [k, v] : want.saves) {
        auto it = got.saves.find(k);
        if (it == got.saves.end()) return "save " + k.first + " " + k.second + " missing";
        if (!(it->second == v)) return "save " + k.first + " " + k.second + " differs";
    }
    for (const auto& [k, v] : got.saves)
        if (!want.saves.count(k)) return "save " + k.first + " " + k.second + " should not be there";
    return "none";
}

void WriteLine(int fd, const std::string& line) {
    // A line below PIPE_BUF goes into the pipe whole or not at all, even when we die mid-call.
    const std::string text = line.substr(0, PIPE_BUF - 1) + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

[[noreturn]] void RunChild(const fs::path& db, std::uint64_t seed, std::int64_t valueBase, const Mix& mix,
                           int out) {
    Storage s(db);
    WriteLine(out, s.MovedAsideTo().empty() ? "open" : "moved " + s.MovedAsideTo().string());
    OpStream ops(seed, valueBase, mix);
    // An off-frame batch may still be on its way; a save or a flush waits for it, a frame end that
    // wrote nothing does not.
    bool offFramePending = false;
    // Far more than a round lasts; then wait for the end.
    for (std::int64_t i = 0; i < 1'000'000; ++i) {
        const Op op = ops.Next();
        WriteLine(out, "op " + std::to_string(i) + " " + Describe(op));
        switch (op.kind) {
            case Op::SetInt:
                s.SetInt(op.key, std::get<std::int32_t>(op.value));
                break;
            case Op::SetFloat:
                s.SetFloat(op.key, std::get<float>(op.value));
                break;
            case Op::SetString:
                s.SetString(op.key, std::get<std::string>(op.value));
                break;
            case Op::DeleteKey:
                s.DeleteKey(op.key);
                break;
            case Op::Save:
                s.Save(op.file, op.key, op.value);
                break;
            case Op::EndFrame:
                s.EndFrame();
                break;
            case Op::Flush:
                s.Flush();
                break;
            case Op::OffFrameBatch: {
                purr::platform::SaveBatch batch(s, Storage::Commit::OffFrame);
                for (const Op& part : op.parts) {
                    if (part.kind == Op::Save)
                        s.Save(part.file, part.key, part.value);
                    else
                        s.SetInt(part.key, std::get<std::int32_t>(part.value));
                }
                offFramePending = true;
                break;
            }
        }
        if (op.kind == Op::Save || op.kind == Op::Flush) offFramePending = false;
        if (op.Commits() && !offFramePending) WriteLine(out, "durable " + std::to_string(i));
    }
    for (;;) ::pause();
}

struct Report {
    bool opened = false;
    std::string moved;
    std::int64_t lastOp = -1;
    std::int64_t lastDurable = -1;
};

void ParseLine(const std::string& line, Report& r) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "open") r.opened = true;
    if (word == "moved") r.moved = line.substr(6);
    if (word == "op") in >> r.lastOp;
    if (word == "durable") in >> r.lastDurable;
}

// Reads the child's lines until the deadline, kills it, then reads what is left.
Report KillAfter(pid_t child, int in, std::chrono::microseconds delay) {
    Report r;
    std::string pending;
    auto consume = [&](const char* data, std::size_t n) {
        pending.append(data, n);
        std::size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            ParseLine(pending.substr(0, nl), r);
            pending.erase(0, nl + 1);
        }
    };
    char buf[65536];
    const auto deadline = std::chrono::steady_clock::now() + delay;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{in, POLLIN, 0};
        timespec ts{static_cast<time_t>(left.count() / 1'000'000),
                    static_cast<long>(left.count() % 1'000'000) * 1000};
        if (::ppoll(&p, 1, &ts, nullptr) > 0) {
            const ssize_t n = ::read(in, buf, sizeof buf);
            if (n > 0) consume(buf, static_cast<std::size_t>(n));
            if (n == 0) break;  // the child is gone already
        }
    }
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        consume(buf, static_cast<std::size_t>(n));
    }
    return r;  // a line cut short can only be a line that was never written whole
}

std::string RawIntegrity(const fs::path& db) {
    sqlite3* raw = nullptr;
    std::string verdict;
    if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        else
            verdict = sqlite3_errmsg(raw);
        sqlite3_finalize(s);
    } else {
        verdict = raw ? sqlite3_errmsg(raw) : "cannot open";
    }
    sqlite3_close(raw);
    return verdict;
}

// With every file SQLite keeps beside it: a child killed while it made the tables, before the file
// was switched to a WAL, leaves a rollback journal that the copy needs as much as the file.
void CopyDatabase(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path src = from.string() + suffix;
        const fs::path dst = to.string() + suffix;
        fs::remove(dst);
        if (fs::exists(src)) fs::copy_file(src, dst);
    }
}

struct Options {
    long rounds = 300;
    std::uint64_t seed = 20261222;
    long maxDelayUs = 20'000;
    bool keep = false;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options o;
    if (const char* env = std::getenv("PURR_CRASH_ROUNDS")) o.rounds = std::strtol(env, nullptr, 10);
    if (const char* env = std::getenv("PURR_CRASH_SEED")) o.seed = std::strtoull(env, nullptr, 10);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--rounds" && hasValue)
            o.rounds = std::strtol(argv[++i], nullptr, 10);
        else if (arg == "--seed" && hasValue)
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--max-delay-us" && hasValue)
            o.maxDelayUs = std::strtol(argv[++i], nullptr, 10);
        else if (arg == "--keep")
            o.keep = true;
        else
            return std::nullopt;
    }
    if (o.rounds <= 0 || o.maxDelayUs <= 0) return std::nullopt;
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: %s [--rounds N] [--seed S] [--max-delay-us U] [--keep]\n", argv[0]);
        return 2;
    }
    const Options& o = *options;
    const fs::path base =
        fs::temp_directory_path() / ("purrloft-storage-crash-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    const fs::path shared = base / "shared" / "purrloft.db";
    std::printf("storage crash test: %ld rounds, seed %llu, in %s\n", o.rounds,
                static_cast<unsigned long long>(o.seed), base.c_str());
    std::fflush(stdout);

    std::mt19937_64 delays(o.seed);
    State sharedState;
    long passed = 0, failed = 0;
    std::int64_t checked = 0, durableOps = 0;
    const auto started = std::chrono::steady_clock::now();

    for (long round = 0; round < o.rounds; ++round) {
        const bool reuse = round % 2 == 1;
        const std::uint64_t roundSeed = o.seed * 1'000'003 + static_cast<std::uint64_t>(round);
        const std::int64_t valueBase = static_cast<std::int64_t>(round) * 1'000'000;
        const Mix& mix = kMixes[(round / 2) % std::size(kMixes)];
        // A fifth of the kills land in the first two milliseconds, around the opening.
        const long limit = delays() % 5 == 0 ? std::min(2'000L, o.maxDelayUs) : o.maxDelayUs;
        const auto delay =
            std::chrono::microseconds(static_cast<long>(delays() % static_cast<unsigned long>(limit + 1)));
        const fs::path roundDir = base / ("round-" + std::to_string(round));
        const fs::path db = reuse ? shared : roundDir / "purrloft.db";

        int fds[2];
        if (::pipe(fds) != 0) {
            std::perror("pipe");
            return 1;
        }
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child < 0) {
            std::perror("fork");
            return 1;
        }
        if (child == 0) {
            ::close(fds[0]);
            RunChild(db, roundSeed, valueBase, mix, fds[1]);
        }
        ::close(fds[1]);
        const Report report = KillAfter(child, fds[0], delay);
        ::close(fds[0]);

        // The states the database may be in: after the last durable operation, or after any
        // commit begun since (the one the child was inside when it died, or an off-frame batch
        // still on its way), each with everything before it.
        State durable = reuse ? sharedState : State{};
        std::vector<State> landed;
        {
            OpStream ops(roundSeed, valueBase, mix);
            std::optional<State> running;
            for (std::int64_t i = 0; i <= report.lastOp; ++i) {
                const Op op = ops.Next();
                if (i <= report.lastDurable) {
                    durable.Apply(op);
                    continue;
                }
                if (!running) running = durable;
                running->Apply(op);
                if (op.Lands()) landed.push_back(*running);
            }
        }

        const fs::path checkDb = reuse ? roundDir / "check" / "purrloft.db" : db;
        if (reuse) CopyDatabase(shared, checkDb);
        std::vector<std::string> problems;
        if (!report.moved.empty()) problems.push_back("the child's store was moved aside to " + report.moved);
        std::string integrity = fs::exists(checkDb) ? RawIntegrity(checkDb) : "ok";
        if (integrity != "ok") problems.push_back("integrity check: " + integrity);
        State got;
        {
            Storage s(checkDb);
            if (!s.MovedAsideTo().empty()) problems.push_back("the store was moved aside at open");
            got = ReadState(s);
        }
        if (!(got == durable) && std::find(landed.begin(), landed.end(), got) == landed.end()) {
            problems.push_back(
                "content is not the durable state (first difference: " + FirstDifference(durable, got) + ")");
        }

        checked += static_cast<std::int64_t>(durable.Size());
        durableOps += report.lastDurable + 1;
        if (problems.empty()) {
            ++passed;
            if (reuse) sharedState = got;
            if (!o.keep) fs::remove_all(roundDir);
        } else {
            ++failed;
            std::printf(
                "round %ld FAILED (%s db, kill after %lld us, last op %lld, last durable %lld), kept in "
                "%s:\n",
                round, reuse ? "shared" : "fresh", static_cast<long long>(delay.count()),
                static_cast<long long>(report.lastOp), static_cast<long long>(report.lastDurable),
                roundDir.c_str());
            for (const std::string& p : problems) std::printf("  %s\n", p.c_str());
            if (reuse) {
                // Go on from what is there, so that one failure is not reported again each round.
                sharedState = got;
                CopyDatabase(shared, roundDir / "shared-copy" / "purrloft.db");
            }
        }
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Rounds that all die before the first durable write would prove nothing.
    const bool meaningful = durableOps > 0;
    if (!meaningful) std::printf("no operation became durable in any round: the kills come too early\n");
    std::printf(
        "storage crash test: %ld rounds, %lld saves checked (%lld durable operations): %ld passed, %ld failed"
        " (%.1f s)\n",
        o.rounds, static_cast<long long>(checked), static_cast<long long>(durableOps), passed, failed,
        seconds);
    if (failed == 0 && !o.keep) fs::remove_all(base);
    return failed == 0 && meaningful ? 0 : 1;
}
