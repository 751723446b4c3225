// The headless game for tests: a fresh data folder, a seeded generator, a clock that moves only
// with the frames, and helpers to boot, run and restart.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "content/GameHost.h"
#include "platform/storage/Storage.h"
#include "platform/time/Clock.h"

namespace purr::testing {

// A fresh folder under the system temp folder, removed afterwards.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// An old-version save held in memory, address → value.
class MemoryLegacyStore : public platform::LegacyStore {
public:
    std::map<std::string, platform::StoredValue, std::less<>> values;

    bool Exists(std::string_view address) const override { return values.find(address) != values.end(); }
    std::int32_t GetInt(std::string_view a, std::int32_t def) const override { return Get<std::int32_t>(a, def); }
    bool GetBool(std::string_view a, bool def) const override { return Get<bool>(a, def); }
    std::string GetString(std::string_view a, std::string_view def) const override {
        return Get<std::string>(a, std::string(def));
    }
    platform::DateTime GetDateTime(std::string_view a, platform::DateTime def) const override {
        return Get<platform::DateTime>(a, def);
    }
    std::vector<std::int32_t> GetIntList(std::string_view a) const override {
        return Get<std::vector<std::int32_t>>(a, {});
    }
    std::vector<std::string> GetStringList(std::string_view a) const override {
        return Get<std::vector<std::string>>(a, {});
    }
    std::optional<platform::ValueType> TypeAt(std::string_view a) const override {
        auto it = values.find(a);
        if (it == values.end()) return std::nullopt;
        return platform::TypeOf(it->second);
    }

private:
    template <class T>
    T Get(std::string_view a, T def) const {
        auto it = values.find(a);
        if (it == values.end()) return def;
        if (auto* v = std::get_if<T>(&it->second)) return *v;
        return def;
    }
};

class GameFixture : public ::testing::Test {
protected:
    GameFixture();
    ~GameFixture() override;

    // Starts the game (as a player opening it) in the boot scene.
    void StartGame();
    // Closes the game: every write durable, the engine gone.
    void QuitGame();
    void Run(double seconds) { host_->Run(seconds); }
    // Runs until the active scene is `name` or `maxSeconds` pass; true when it got there.
    bool RunUntilScene(const std::string& name, double maxSeconds = 5.0);

    GameHost& Host() { return *host_; }
    platform::Storage& Store() { return host_->storage(); }
    std::string SceneName() const { return host_->ActiveSceneName(); }

    TempFolder data;
    platform::ManualClock clock{platform::DateTime::FromCivil(2026, 12, 22, 9, 0, 0), 9 * 3600};
    std::optional<std::string> language = "en";
    std::uint64_t seed = 12345;
    MemoryLegacyStore legacy;

private:
    std::unique_ptr<GameHost> host_;
};

}  // namespace purr::testing
