/*
 * Chooses the network for a rewarded video, the first one before the second, and enters this
 * component as that network's receiver before the show starts, so that the reward callback finds
 * it.
 */
#include "services/RewardVidCommon.h"

#include "services/PrimaryRewardedAds.h"
#include "services/SecondaryAds.h"

namespace purr {

void RewardVidCommon::ShowRewardedVid() {
    if (PrimaryVidLoaded()) {
        PrimaryRewardedAds::rewardVidCommon = this;
        PrimaryRewardedAds::script->Show();
    } else if (SecondaryVidLoaded()) {
        SecondaryRewardedAds::rewardVidCommon = this;
        SecondaryRewardedAds::script->Show();
    }
}

bool RewardVidCommon::PrimaryVidLoaded() const {
    // An empty script reference, as before that component has started, counts as no video.
    const PrimaryRewardedAds* ads = PrimaryRewardedAds::script.Get();
    return ads && ads->IsReady();
}

bool RewardVidCommon::SecondaryVidLoaded() const {
    const SecondaryRewardedAds* ads = SecondaryRewardedAds::script.Get();
    return ads && ads->loaded;
}

}  // namespace purr
