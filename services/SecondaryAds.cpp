/*
 * Runs the second network's banner, interstitial and rewarded video. InitSecondaryAds starts the
 * network and loads the three once it is up, so their Awake must have filled in the unit ids by
 * then. The interstitial and the rewarded video mark themselves loaded, and each show clears that
 * mark and loads the next. PrimaryAds::bannerLoaded keeps this banner out of the way of the first
 * network's, and the first network's helpers hold music and time.
 */
#include "services/SecondaryAds.h"

#include "core/ProcessState.h"
#include "core/TransData.h"
#include "platform/ads/AdNetwork.h"
#include "platform/scene/Engine.h"
#include "services/AnalyticsManager.h"
#include "services/PrimaryAds.h"
#include "services/PrimaryAdsMethod.h"
#include "services/RewardVidCommon.h"
#include "services/ServiceSettings.h"

namespace purr {

namespace {

const bool kRegistered = [] {
    // These references are static and would otherwise carry over a process state reset.
    RegisterProcessStateReset([] {
        SecondaryBanner::script.Reset();
        SecondaryInterstitial::script.Reset();
        SecondaryRewardedAds::script.Reset();
        SecondaryRewardedAds::rewardVidCommon.Reset();
    });
    return true;
}();

// Goes through the current game and not a component's engine(), so callbacks that hold no
// component can use it too.
platform::SecondaryAdNetwork& Network() { return platform::SecondaryNetwork(platform::Game()); }

// Held music and time under this network's full-screen adverts, as under the first network's.
void Hold() {
    PrimaryAdsMethod::PauseBGMOnAd(TransData::PAUSE);
    PrimaryAdsMethod::TotalPause();
}

// Undoes Hold; each show that called Hold has to come here when it ends, or the music and the game
// stay stopped.
void Release() {
    PrimaryAdsMethod::PauseBGMOnAd(TransData::RESUME);
    PrimaryAdsMethod::TotalResume();
}

}  // namespace

void InitSecondaryAds::Start() {
    const ServiceSettings& ids = ServiceSettings::Get();
    // Initialization may finish after this object is gone, hence the weak reference; then nothing
    // is loaded.
    platform::WeakRef<InitSecondaryAds> self = this;
    Network().Initialize(ids.secondaryGameId.ForThisDevice(), false,
                         {[self] {
                              InitSecondaryAds* init = self.Get();
                              if (!init) return;
                              // The three pointers are optional, and one left null is skipped.
                              if (init->secondaryBanner) init->secondaryBanner->Load();
                              if (init->secondaryInterstitial) init->secondaryInterstitial->Load();
                              if (init->secondaryRewardedAds) init->secondaryRewardedAds->Load();
                          },
                          nullptr});  // a start that failed leaves the game without this network
}

// --- banner ---

void SecondaryBanner::Awake() {
    script = this;
    // An id set before Awake wins; the settings only fill an empty one.
    if (unitID.empty()) unitID = ServiceSettings::Get().secondaryBanner.ForThisDevice();
}

void SecondaryBanner::Load() {
    Network().BannerSetPosition(platform::AdPosition::TopRight);
    // The callbacks capture this copy and not the component, so they still have the id if the
    // banner object is destroyed while loading.
    const std::string id = unitID;
    Network().BannerLoad(id, {[id] {
                                  // Asked again when the load finishes, because the first
                                  // network's banner may have loaded in the meantime; this one is
                                  // then never shown.
                                  if (PrimaryAds::bannerLoaded) return;
                                  Network().BannerShow(id, {[] {
                                                                // The first network's came in meanwhile.
                                                                if (PrimaryAds::bannerLoaded) Network().BannerHide();
                                                            },
                                                            nullptr});
                              },
                              nullptr});
}

void SecondaryBanner::Hide() { Network().BannerHide(); }

// --- interstitial ---

void SecondaryInterstitial::Awake() {
    script = this;
    if (unitID.empty()) unitID = ServiceSettings::Get().secondaryInterstitial.ForThisDevice();
}

void SecondaryInterstitial::Load() {
    platform::WeakRef<SecondaryInterstitial> self = this;
    // Only a successful load sets the mark; after a failed one it stays false, and nothing here
    // tries again.
    Network().Load(unitID, {[self](const std::string&) {
                                if (auto* s = self.Get()) s->loaded = true;
                            },
                            nullptr});
}

void SecondaryInterstitial::Show() {
    platform::WeakRef<SecondaryInterstitial> self = this;
    Network().Show(unitID, {[self](const std::string&) {
                                // Hold comes before the check of self, and Release below needs no
                                // component either, so the pair stays matched if the component
                                // goes away during the advert.
                                Hold();
                                if (auto* s = self.Get()) {
                                    // Cleared before Load, because Load's callback sets it to
                                    // true: in the other order, a load that finished at once would
                                    // be marked as missing.
                                    s->loaded = false;
                                    s->Load();
                                }
                            },
                            [](const std::string&, platform::ShowCompletionState) { Release(); },
                            [](const std::string&, const std::string&) {}});
}

// --- rewarded video ---

void SecondaryRewardedAds::Awake() {
    script = this;
    if (unitID.empty()) unitID = ServiceSettings::Get().secondaryRewarded.ForThisDevice();
}

void SecondaryRewardedAds::Load() {
    platform::WeakRef<SecondaryRewardedAds> self = this;
    Network().Load(unitID, {[self](const std::string&) {
                                if (auto* s = self.Get()) s->loaded = true;
                            },
                            nullptr});
}

void SecondaryRewardedAds::Show() {
    platform::WeakRef<SecondaryRewardedAds> self = this;
    // The completion callback compares against this copy, so it needs no component to tell which
    // placement was shown.
    const std::string id = unitID;
    Network().Show(unitID, {[self](const std::string&) {
                                Hold();
                                if (auto* s = self.Get()) {
                                    s->loaded = false;
                                    s->Load();
                                }
                            },
                            [id](const std::string& placement, platform::ShowCompletionState state) {
                                // Released before the early return below, so that a skipped video
                                // gives the music and time back as well.
                                Release();
                                // Only a completed show of this placement pays; a skipped one
                                // leaves without an event or a reward.
                                if (placement != id || state != platform::ShowCompletionState::Completed) return;
                                RewardVidCommon* receiver = rewardVidCommon.Get();
                                // The event is sent even if the receiver is gone, with the type
                                // "Reward"; the grant itself needs a living receiver.
                                AnalyticsManager::FinishRewardVid(receiver ? receiver->rewardType : "Reward");
                                if (receiver) receiver->OnRewarded();
                            },
                            [](const std::string&, const std::string&) {}});
}

}  // namespace purr
