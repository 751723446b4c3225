/*
 * Builds one running game, drives its frames and takes it down again. The constructor locks the
 * data folder, opens the storage in it and makes that the current store, registers the content,
 * and then creates the engine with its services and scenes. Boot loads the first scene, after
 * which each frame moves a manual clock, pumps the online service, steps the engine and calls the
 * hook. The destructor goes roughly backwards, because scenes may write until the engine is gone
 * and the lock must outlast the storage.
 */
#include "content/GameHost.h"

#include <chrono>
#include <cmath>

#include "content/Scenes.h"
#include "content/Services.h"
#include "content/sounds/Sounds.h"
#include "content/items/Items.h"
#include "content/models/ItemPictures.h"
#include "content/pets/PetBodies.h"
#include "content/stage/Stage.h"
#include "core/LocalizeGeneral.h"
#include "core/ProcessState.h"
#include "core/TransData.h"
#include "online/OnlineService.h"
#include "platform/audio/AudioMixer.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/storage/LegacyStoreFile.h"
#include "platform/storage/Stores.h"

namespace purr {

// The returned object is the hold on the folder, so the caller must keep it for as long as it uses
// the data. On failure the lock object is destroyed as the exception leaves.
std::unique_ptr<platform::FolderLock> LockDataFolder(const std::filesystem::path& folder) {
    auto lock = std::make_unique<platform::FolderLock>(folder);
    if (lock->Held()) return lock;
    const std::string where = folder.string();
    // The process number appears in the message only when the lock could tell it, that is, when it
    // is above 0.
    const std::string pid = lock->OtherPid() > 0 ? " (" + std::to_string(lock->OtherPid()) + ")" : "";
    throw DataFolderInUse(LocalizeGeneral::DynamicLocalize(
        "Purrloft is already running" + pid + " with the save in " + where +
            ". Close the other game first, so that neither loses the other's progress.",
        "Purrloft はすでに起動しています" + pid + "（セーブ: " + where +
            "）。進行が失われないよう、先にもう一方のゲームを閉じてください。",
        "Purrloft ya está abierto" + pid + " con la partida de " + where +
            ". Cierra primero el otro juego para que ninguno pierda el progreso del otro.",
        "Purrloft уже запущен" + pid + " с сохранением в " + where +
            ". Сначала закройте другую игру, чтобы ни одна не потеряла прогресс другой."));
}

GameHost::GameHost(platform::Clock& clock, GameOptions options)
    : clock_(clock), manual_(dynamic_cast<platform::ManualClock*>(&clock)) {
    using platform::Device;
    // Both overrides come before the lock: Device::DataFolder() is read for it just below, and its
    // failure message is localized.
    if (!options.dataFolder.empty()) Device::SetDataFolderOverride(options.dataFolder);
    if (options.language) Device::SetLanguageOverride(options.language);
    ResetProcessState();

    // Taken before the database is opened, so a second game on the same folder throws here without
    // having opened it.
    folderLock_ = LockDataFolder(Device::DataFolder());
    storage_ = std::make_unique<platform::Storage>(Device::DataFolder() / kDatabaseName);
    platform::Stores::SetCurrent(storage_.get());
    // The first version's saves, for the conversion at boot; a test may have put its own reader in.
    legacy_ = std::make_unique<platform::LegacyStoreFile>(Device::DataFolder());
    if (dynamic_cast<const platform::NullLegacyStore*>(&platform::Stores::Legacy()))
        platform::Stores::SetLegacy(legacy_.get());
    UseAnalyticsFile();
    RegisterItemRecords();
    RegisterPetContent();
    stage::RegisterStageTemplates();
    models::RegisterItemPictures();

    std::uint64_t seed = options.seed;
    // Seed 0 stands for a start value from the steady clock, so a repeatable run has to pass a
    // seed other than 0.
    if (seed == 0) seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine_ = std::make_unique<platform::Engine>(clock_, seed);
    // The callback reaches storage_ through this, so the engine must be destroyed before the
    // storage is.
    engine_->AddEndOfFrame([this] { storage_->EndFrame(); });
    sounds::RegisterSounds();
    platform::Input::Of(*engine_);
    auto& mixer = engine_->Service<platform::AudioMixer>();
    if (options.soundDevice) mixer.OpenDevice();
    RegisterScenes(engine_->Scenes());
}

GameHost::~GameHost() {
    engine_.reset();  // scenes go first: their OnDestroy may still write
    StopAnalytics();
    storage_->Flush();
    // Only pointers that still lead to this host's own objects are cleared. A legacy reader or a
    // store that someone else has set stays in place.
    if (&platform::Stores::Legacy() == legacy_.get()) platform::Stores::SetLegacy(nullptr);
    if (platform::Stores::HasCurrent() && &platform::Stores::Current() == storage_.get())
        platform::Stores::SetCurrent(nullptr);
    storage_.reset();
    // Last, so that another game can take the folder only after the storage has been closed.
    folderLock_.reset();
}

void GameHost::Boot() { engine_->Scenes().LoadSceneNow(TransData::loadScene); }

void GameHost::Frame(float dt) { Frame(dt, dt); }

void GameHost::Frame(float dt, double clockSeconds) {
    if (manual_) {
        // Whole ticks only, carrying the rest, so that 60 steps of 1/60 s move the clock by exactly 1 s.
        clockCarryTicks_ += clockSeconds * static_cast<double>(platform::DateTime::kTicksPerSecond);
        // The small allowance lets a sum that rounding left just short count as whole: 166666.9995
        // gives 166667 ticks and a carry of -0.0005, which the next frame makes up for. Without it
        // the clock would lag a tick at such points.
        const double whole = std::floor(clockCarryTicks_ + 1e-3);
        clockCarryTicks_ -= whole;
        manual_->SetUtcNow(platform::DateTime{manual_->UtcNow().ticks + static_cast<std::int64_t>(whole),
                                              platform::DateTimeKind::Utc});
    }
    // What the room service sent arrives between frames.
    OnlineService::Pump();
    engine_->Step(dt);
    // The hook may be unset, and calling an empty std::function would throw.
    if (afterFrame) afterFrame();
}

void GameHost::Run(double seconds) {
    // Count frames rather than sum floats, so 1 s is exactly 60 frames.
    const auto frames = static_cast<long long>(seconds / kFixedStep + 0.5);
    for (long long i = 0; i < frames; ++i) Step();
}

const std::string& GameHost::ActiveSceneName() const { return engine_->Scenes().ActiveScene().Name(); }

}  // namespace purr
