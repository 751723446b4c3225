/*
 * Runs the game in-process for a test, on a temp folder of its own. StartGame has to come before
 * any helper that reaches the host; calling it again closes the running game and boots a new one
 * on the same folder, clock and legacy values.
 */
#include "tests/support/GameFixture.h"

#include <unistd.h>

#include <atomic>
#include <chrono>

#include "platform/device/Device.h"
#include "platform/diag/EventLog.h"
#include "platform/storage/Stores.h"

namespace purr::testing {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = std::filesystem::temp_directory_path() /
            ("purrloft-test-" + std::to_string(::getpid()) + "-" + std::to_string(stamp) + "-" +
             std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path_, ec);
}

GameFixture::GameFixture() { platform::EventLog::Clear(); }

GameFixture::~GameFixture() {
    QuitGame();
    platform::Stores::SetLegacy(nullptr);
    platform::Device::ResetOverrides();
}

void GameFixture::StartGame() {
    QuitGame();
    platform::Stores::SetLegacy(&legacy);
    host_ = std::make_unique<GameHost>(clock, GameOptions{data.Path(), language, seed});
    host_->Boot();
}

void GameFixture::QuitGame() { host_.reset(); }

bool GameFixture::RunUntilScene(const std::string& name, double maxSeconds) {
    for (double t = 0; t < maxSeconds; t += GameHost::kFixedStep) {
        if (SceneName() == name) return true;
        host_->Step();
    }
    // The last step may have brought the scene in, after the loop's check.
    return SceneName() == name;
}

}  // namespace purr::testing
