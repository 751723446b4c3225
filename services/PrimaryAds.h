// services — the first network's banner (top right, for the whole run) and interstitial (loaded
// at start, again after each show; the music holds while it is up). One object for the run.
#pragma once

#include <memory>

#include "platform/ads/AdNetwork.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace purr {

class PrimaryAds : public platform::Component {
public:
    inline static platform::WeakRef<PrimaryAds> script;
    // Set once this network's banner has loaded: the second network's banner then stays hidden.
    inline static bool bannerLoaded = false;

    std::unique_ptr<platform::BannerView> bannerView;
    std::unique_ptr<platform::InterstitialAd> interstitial;

    void HideBanner();
    bool InterstitialReady() const { return interstitial && interstitial->IsLoaded(); }
    void ShowInterstitialAd();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void RequestBanner();
    void RequestInterstitial();
    bool reload_ = false;
};

}  // namespace purr
