// services — the second ad network, backing up the first: started once (InitSecondaryAds), then
// its banner, interstitial and rewarded video load. A banner shows only while the first
// network's has not loaded; a rewarded video pays only when its show completed.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace purr {

class RewardVidCommon;
class SecondaryBanner;
class SecondaryInterstitial;
class SecondaryRewardedAds;

class InitSecondaryAds : public platform::Component {
public:
    SecondaryBanner* secondaryBanner = nullptr;
    SecondaryInterstitial* secondaryInterstitial = nullptr;
    SecondaryRewardedAds* secondaryRewardedAds = nullptr;

protected:
    void Start() override;
};

class SecondaryBanner : public platform::Component {
public:
    inline static platform::WeakRef<SecondaryBanner> script;
    std::string unitID;
    void Load();
    void Hide();

protected:
    void Awake() override;
};

class SecondaryInterstitial : public platform::Component {
public:
    inline static platform::WeakRef<SecondaryInterstitial> script;
    std::string unitID;
    bool loaded = false;
    void Load();
    void Show();

protected:
    void Awake() override;
};

class SecondaryRewardedAds : public platform::Component {
public:
    inline static platform::WeakRef<SecondaryRewardedAds> script;
    inline static platform::WeakRef<RewardVidCommon> rewardVidCommon;
    std::string unitID;
    bool loaded = false;
    void Load();
    void Show();

protected:
    void Awake() override;
};

}  // namespace purr
