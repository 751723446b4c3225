/*
 * Gives the first network's callers their advert ids and stops the music and the game's time
 * around full-screen adverts. PausesAroundAds decides for all of the pausing and resuming, so both
 * halves of a pair act or neither does. The second network's adverts use the same functions. The
 * music goes through musicPauseHook if one is set, otherwise through HoldMusic.
 */
#include "services/PrimaryAdsMethod.h"

#include "core/TransData.h"
#include "core/TransMethod.h"
#include "platform/ads/AdNetwork.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"
#include "platform/diag/EventLog.h"
#include "platform/scene/Engine.h"
#include "services/ServiceSettings.h"
#include "sound/BGMManager.h"
#include "sound/MusicPlayScene.h"

namespace purr {

std::string PrimaryAdsMethod::GetAdUnitId_Banner() { return ServiceSettings::Get().primaryBanner.ForThisDevice(); }

std::string PrimaryAdsMethod::GetAdUnitId_Interstitial() {
    return ServiceSettings::Get().primaryInterstitial.ForThisDevice();
}

std::string PrimaryAdsMethod::GetAdUnitId_Reward() { return ServiceSettings::Get().primaryRewarded.ForThisDevice(); }

void PrimaryAdsMethod::SetTestDevices() {
    if (!platform::Engine::HasCurrent()) return;
    platform::PrimaryNetwork(platform::Game()).SetTestDevices(ServiceSettings::Get().testDevices);
}

bool PrimaryAdsMethod::PausesAroundAds() {
    // False only on Android, where neither the music nor the time scale is touched.
    return TransMethod::IsiOSDevice() || platform::Device::PlatformName() != "Android";
}

namespace {

// Sets the paused flag on the audio sources rather than stopping them. An object found both by
// type and by name is simply set twice to the same value, so the overlapping searches do no harm.
void HoldMusic(bool pause) {
    if (!platform::Engine::HasCurrent()) return;
    platform::Engine& e = platform::Game();
    auto hold = [pause](platform::GameObject* o) {
        if (!o) return;
        for (auto* source : o->GetComponents<platform::AudioSource>()) source->paused = pause;
    };
    for (auto* m : e.FindObjectsOfType<BGMManager>(true)) hold(&m->gameObject());
    if (MusicPlayScene* music = MusicPlayScene::script.Get()) hold(&music->gameObject());
    // Every music object by its name too, however many scenes have left one.
    for (const auto& o : e.Objects())
        if (o->Name() == "BGMManager") hold(o.get());
}

}  // namespace

void PrimaryAdsMethod::PauseBGMOnAd(const std::string& state) {
    if (!PausesAroundAds()) return;
    const bool pause = state == TransData::PAUSE;
    // A state that is neither PAUSE nor RESUME is ignored, before anything is logged or changed.
    if (!pause && state != TransData::RESUME) return;
    platform::EventLog::Record("music", pause ? "paused for an advert" : "resumed after an advert");
    // The hook replaces the default entirely: with one set, HoldMusic does not run and the
    // sources' paused flags stay as they are.
    if (musicPauseHook)
        musicPauseHook(pause);
    else
        HoldMusic(pause);
}

void PrimaryAdsMethod::TotalPause() {
    if (PausesAroundAds() && platform::Engine::HasCurrent()) platform::Game().SetTimeScale(0.0f);
}

void PrimaryAdsMethod::TotalResume() {
    if (PausesAroundAds() && platform::Engine::HasCurrent()) platform::Game().SetTimeScale(1.0f);
}

}  // namespace purr
