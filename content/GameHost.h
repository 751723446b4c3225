// content — one running game: the stores, the engine, the scenes. The window, the sim and the
// test fixture each make one and drive its frames; none of them knows the scenes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/LegacyStoreFile.h"
#include "platform/storage/Storage.h"
#include "platform/time/Clock.h"

namespace purr {

struct GameOptions {
    std::filesystem::path dataFolder;      // empty: the device's own
    std::optional<std::string> language;   // ISO 639-1 code standing in for the device language
    std::uint64_t seed = 0;                // 0: from the clock
    bool soundDevice = false;              // play through the sound card (the window); else silent
};

// Another game holds the data folder; what() is the message for the player, in their language.
class DataFolderInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    static constexpr int kExitCode = 3;
};

// The lock of the data folder for a game or a tool about to use it; throws DataFolderInUse when
// another game has it.
std::unique_ptr<platform::FolderLock> LockDataFolder(const std::filesystem::path& folder);

class GameHost {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;
    static constexpr const char* kDatabaseName = "purrloft.db";

    // `clock` is the game's wall clock; a ManualClock is advanced by Frame along with game time.
    // Throws DataFolderInUse when another game runs on the same data folder.
    GameHost(platform::Clock& clock, GameOptions options);
    ~GameHost();  // makes every write durable, then closes the stores
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Opens the boot scene.
    void Boot();
    // One frame of `dt` seconds.
    void Frame(float dt);
    // The same, with the wall clock moved by `clockSeconds` (exact where dt is a rounded float).
    void Frame(float dt, double clockSeconds);
    // One frame of the fixed step.
    void Step() { Frame(kFixedStep, 1.0 / 60.0); }
    // Frames of the fixed step for `seconds` of game time.
    void Run(double seconds);

    // Called at the end of every frame (the sim draws and checks each frame there).
    std::function<void()> afterFrame;

    platform::Engine& engine() { return *engine_; }
    platform::Storage& storage() { return *storage_; }
    platform::Clock& clock() { return clock_; }
    const std::string& ActiveSceneName() const;

private:
    platform::Clock& clock_;
    platform::ManualClock* manual_;
    double clockCarryTicks_ = 0;
    std::unique_ptr<platform::FolderLock> folderLock_;  // first taken, last let go
    std::unique_ptr<platform::Storage> storage_;
    std::unique_ptr<platform::LegacyStoreFile> legacy_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace purr
