/*
 * Keeps one rewarded video of the first network loaded and passes its reward to the component
 * named in rewardVidCommon. RewardVidCommon sets that receiver just before calling Show. Closing
 * the advert only raises a flag, and the next Update loads the replacement.
 */
#include "services/PrimaryRewardedAds.h"

#include "core/ProcessState.h"
#include "core/TransData.h"
#include "core/TransMethod.h"
#include "platform/scene/Engine.h"
#include "services/AnalyticsManager.h"
#include "services/PrimaryAdsMethod.h"
#include "services/RewardVidCommon.h"

namespace purr {

namespace {
const bool kRegistered = [] {
    RegisterProcessStateReset([] {
        PrimaryRewardedAds::script.Reset();
        PrimaryRewardedAds::rewardVidCommon.Reset();
    });
    return true;
}();
}  // namespace

void PrimaryRewardedAds::Start() {
    script = this;
    // On iOS rewardedAd stays null, so IsReady is false and RewardVidCommon turns to the second
    // network.
    if (!TransMethod::IsiOSDevice()) CreateAndLoadRewardedAd();
}

void PrimaryRewardedAds::Update() {
    if (!reload_) return;
    reload_ = false;
    CreateAndLoadRewardedAd();
}

void PrimaryRewardedAds::CreateAndLoadRewardedAd() {
    rewardedAd = platform::PrimaryNetwork(engine()).CreateRewarded(PrimaryAdsMethod::GetAdUnitId_Reward());
    rewardedAd->OnAdOpening = [] {
        PrimaryAdsMethod::PauseBGMOnAd(TransData::PAUSE);
        PrimaryAdsMethod::TotalPause();
    };
    platform::WeakRef<PrimaryRewardedAds> self = this;
    rewardedAd->OnAdClosed = [self] {
        PrimaryAdsMethod::PauseBGMOnAd(TransData::RESUME);
        PrimaryAdsMethod::TotalResume();
        // Loading here would destroy the advert whose callback is still running, so only the flag
        // is set.
        if (PrimaryRewardedAds* ads = self.Get()) ads->reload_ = true;
    };
    rewardedAd->OnUserEarnedReward = [](const platform::Reward&) {
        // The receiver is looked up when the reward arrives, since it may be gone by then; the
        // finished video is still reported, with the type "Reward", but nothing is granted.
        RewardVidCommon* receiver = rewardVidCommon.Get();
        AnalyticsManager::FinishRewardVid(receiver ? receiver->rewardType : "Reward");
        if (receiver) receiver->OnRewarded();
    };
    rewardedAd->LoadAd();
}

void PrimaryRewardedAds::Show() {
    if (IsReady()) rewardedAd->Show();
}

}  // namespace purr
