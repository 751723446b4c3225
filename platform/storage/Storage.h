// platform/storage — the preference store and the keyed save-file store, kept in one SQLite database.
//
// Preferences: a write is visible at once and becomes durable when the frame ends (EndFrame commits
// the frame's writes in one transaction) or at Flush. Keyed saves are durable when Save returns.
// A batch may instead be committed off the frame (Commit::OffFrame): it is visible at once, lands
// whole a moment later, and every later durable write, Flush and the close wait for it first.
// A read of a missing key, or of a key that holds another type, returns the default given. Every
// key read or written is kept in memory as well, so that reading it again costs no query.
//
// Only a database whose contents are broken (it fails its integrity check, is not a database, or
// holds someone else's tables) is moved aside (never deleted) and the stores start empty. One that
// cannot be used for any other reason (no permission, an I/O error, a full disk, a lock, a
// read-only mount) stays where it is, untouched, and the run plays on a copy of it in memory; the
// next start tries the file again. Each case logs one line.
//
// A write the disk refuses at run time is kept in memory (reads see it) and written again about
// once a second, at Flush and at close, until the file takes it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/storage/Value.h"

namespace purr::platform {

class Storage {
public:
    // Opens (or creates) the database at `file`; its folder is created when missing.
    explicit Storage(std::filesystem::path file);
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    const std::filesystem::path& File() const { return file_; }
    // Where a broken database was moved at open, empty when none was.
    const std::filesystem::path& MovedAsideTo() const { return movedAside_; }

    // How this run stands with the file.
    enum class Mode {
        File,          // reading and writing it
        ReadOnlyCopy,  // it could not be opened for writing: kept as it is, played on a copy in memory
        Unreadable,    // it is there but could not be read either: kept as it is, the stores start empty
        MemoryOnly,    // there is no file and none can be made (a folder in the way, no permission)
    };
    Mode GetMode() const;
    // Whether nothing of this run reaches the file.
    bool Ephemeral() const { return GetMode() != Mode::File; }
    // Whether a write has failed this run (stays true); and whether some are still waiting.
    bool WritesFailed() const;
    bool HasUnsavedChanges() const;

    // --- preference store ---
    bool HasKey(std::string_view key) const;
    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    // Makes every preference write so far durable now.
    void Flush();
    // Called once at the end of each frame: commits the frame's preference writes.
    void EndFrame();

    // Between these, preference writes and keyed saves are held back and become durable together when
    // the outermost EndBatch returns, so that a change spread over several keys (coins paid and the
    // item owned) lands whole or not at all. Frame ends and flushes inside a batch wait for it.
    // OffFrame: the outermost batch is handed to a thread of the store and made durable there (the
    // frame does not wait for the disk), still in one transaction. A kill before that leaves the
    // state before the batch. Only for writes that can be redone from what was durable before, such
    // as the gauges' fall over time. Inside another batch, or in a frame that has written already,
    // it lands with those, as a plain batch.
    enum class Commit { OnReturn, OffFrame };
    void BeginBatch(Commit when = Commit::OnReturn);
    void EndBatch();

    // --- keyed save-file store ---
    bool Exists(std::string_view fileName, std::string_view key) const;
    bool FileExists(std::string_view fileName) const;
    std::int32_t LoadInt(std::string_view fileName, std::string_view key, std::int32_t def) const;
    float LoadFloat(std::string_view fileName, std::string_view key, float def) const;
    bool LoadBool(std::string_view fileName, std::string_view key, bool def) const;
    std::string LoadString(std::string_view fileName, std::string_view key, std::string_view def) const;
    Color LoadColor(std::string_view fileName, std::string_view key, Color def) const;
    DateTime LoadDateTime(std::string_view fileName, std::string_view key, DateTime def) const;
    std::vector<std::int32_t> LoadIntList(std::string_view fileName, std::string_view key,
                                          std::vector<std::int32_t> def) const;
    std::vector<std::string> LoadStringList(std::string_view fileName, std::string_view key,
                                            std::vector<std::string> def) const;
    // Creates the file or the key, or overwrites the value; durable on return.
    void Save(std::string_view fileName, std::string_view key, const StoredValue& value);

    // --- inspection (the sim's dump, tests) ---
    std::vector<std::pair<std::string, StoredValue>> AllPrefs() const;
    std::vector<std::string> AllFiles() const;
    std::vector<std::pair<std::string, StoredValue>> AllKeys(std::string_view fileName) const;
    // Transactions made durable since the store opened (each one a sync of the disk), and those of
    // them made off the frame.
    std::uint64_t CommitCount() const;
    std::uint64_t OffFrameCommitCount() const;
    // Tests: batches committed off the frame wait before they start until this is set back (to
    // kill the game in that moment). Anything that waits for them lets them go first.
    void HoldOffFrameCommits(bool hold);
    // Reads of single values that had to ask the database (the rest come from memory).
    std::uint64_t QueryCount() const;

private:
    struct Impl;
    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    std::unique_ptr<Impl> impl_;
};

// A batch for one scope: `SaveBatch batch;` on the installed store (nothing when none is), or on
// the store given.
class SaveBatch {
public:
    explicit SaveBatch(Storage::Commit when = Storage::Commit::OnReturn);
    explicit SaveBatch(Storage& storage, Storage::Commit when = Storage::Commit::OnReturn);
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

private:
    Storage* storage_;
};

// Read-only view of the save store that earlier versions of the game wrote. Addresses have the
// form file "?tag=" key. The null reader finds nothing.
class LegacyStore {
public:
    virtual ~LegacyStore() = default;
    virtual bool Exists(std::string_view address) const = 0;
    virtual std::int32_t GetInt(std::string_view address, std::int32_t def) const = 0;
    virtual bool GetBool(std::string_view address, bool def) const = 0;
    virtual std::string GetString(std::string_view address, std::string_view def) const = 0;
    virtual DateTime GetDateTime(std::string_view address, DateTime def) const = 0;
    virtual std::vector<std::int32_t> GetIntList(std::string_view address) const = 0;
    virtual std::vector<std::string> GetStringList(std::string_view address) const = 0;

    // How one old save file (the part of an address before "?tag=") stands.
    enum class FileState { Missing, Read, Damaged, Unreadable };
    virtual FileState StateOf(std::string_view saveName) const {
        (void)saveName;
        return FileState::Missing;
    }
    // Whether any file of an old save is there at all.
    virtual bool AnyOldSave() const { return false; }
    // The type of the value at `address`, or nothing when it is missing or the reader cannot say.
    virtual std::optional<ValueType> TypeAt(std::string_view address) const {
        (void)address;
        return std::nullopt;
    }
};

class NullLegacyStore final : public LegacyStore {
public:
    bool Exists(std::string_view) const override { return false; }
    std::int32_t GetInt(std::string_view, std::int32_t def) const override { return def; }
    bool GetBool(std::string_view, bool def) const override { return def; }
    std::string GetString(std::string_view, std::string_view def) const override { return std::string(def); }
    DateTime GetDateTime(std::string_view, DateTime def) const override { return def; }
    std::vector<std::int32_t> GetIntList(std::string_view) const override { return {}; }
    std::vector<std::string> GetStringList(std::string_view) const override { return {}; }
};

}  // namespace purr::platform
