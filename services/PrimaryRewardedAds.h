// services — the first network's rewarded video: one loaded at start and again after each show;
// the music and the game's time stand still while it plays. Not on iOS, where this network
// offers none.
#pragma once

#include <memory>

#include "platform/ads/AdNetwork.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace purr {

class RewardVidCommon;

class PrimaryRewardedAds : public platform::Component {
public:
    inline static platform::WeakRef<PrimaryRewardedAds> script;
    // Who gets the reward of the video about to play.
    inline static platform::WeakRef<RewardVidCommon> rewardVidCommon;

    std::unique_ptr<platform::RewardedAd> rewardedAd;

    bool IsReady() const { return rewardedAd && rewardedAd->IsLoaded(); }
    void Show();

protected:
    void Start() override;
    void Update() override;

private:
    void CreateAndLoadRewardedAd();
    bool reload_ = false;
};

}  // namespace purr
