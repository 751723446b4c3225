/*
 * Holds the first network's banner and interstitial in one object that survives scene changes.
 * Awake claims the static script reference, Start initializes the network and requests both
 * adverts, and Update requests a fresh interstitial after the last one closed. The advert
 * callbacks hold and release the music and the game's time through PrimaryAdsMethod.
 */
#include "services/PrimaryAds.h"

#include "core/ProcessState.h"
#include "core/TransData.h"
#include "platform/scene/Engine.h"
#include "services/PrimaryAdsMethod.h"
#include "services/SecondaryAds.h"

namespace purr {

namespace {
const bool kRegistered = [] {
    RegisterProcessStateReset([] {
        PrimaryAds::script.Reset();
        PrimaryAds::bannerLoaded = false;
    });
    return true;
}();
}  // namespace

void PrimaryAds::Awake() {
    if (script && script.Get() != this) {
        engine().Destroy(&gameObject());  // the run's first one stays
        return;
    }
    script = this;
    engine().Scenes().DontDestroyOnLoad(gameObject());
}

void PrimaryAds::Start() {
    // Only the instance that script refers to may set up the network; a duplicate turned away in
    // Awake must not request adverts of its own.
    if (script.Get() != this) return;
    PrimaryAdsMethod::SetTestDevices();
    platform::PrimaryNetwork(engine()).Initialize([] {});
    RequestBanner();
    RequestInterstitial();
}

void PrimaryAds::Update() {
    if (!reload_) return;
    reload_ = false;
    RequestInterstitial();
}

void PrimaryAds::RequestBanner() {
    bannerView = platform::PrimaryNetwork(engine())
                     .CreateBanner(PrimaryAdsMethod::GetAdUnitId_Banner(), platform::AdSize::Banner(),
                                   platform::AdPosition::TopRight);
    // The flag covers a second banner that is still loading, and Hide covers one already on
    // screen. The handler is set before LoadAd so that an early answer is not missed.
    bannerView->OnBannerAdLoaded = [] {
        bannerLoaded = true;
        if (SecondaryBanner* other = SecondaryBanner::script.Get()) other->Hide();
    };
    bannerView->LoadAd();
}

void PrimaryAds::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void PrimaryAds::RequestInterstitial() {
    // The assignment destroys the previous interstitial, which is why a replacement waits for
    // Update and is not made inside OnAdClosed.
    interstitial = platform::PrimaryNetwork(engine()).CreateInterstitial(PrimaryAdsMethod::GetAdUnitId_Interstitial());
    interstitial->OnAdOpening = [] {
        PrimaryAdsMethod::PauseBGMOnAd(TransData::PAUSE);
        PrimaryAdsMethod::TotalPause();
    };
    // The advert may close after this component is gone: music and time are released anyway, and
    // only the reload needs the component.
    platform::WeakRef<PrimaryAds> self = this;
    interstitial->OnAdClosed = [self] {
        PrimaryAdsMethod::PauseBGMOnAd(TransData::RESUME);
        PrimaryAdsMethod::TotalResume();
        // A new one is asked for on the next frame: this one is still calling back.
        if (PrimaryAds* ads = self.Get()) ads->reload_ = true;
    };
    interstitial->LoadAd();
}

void PrimaryAds::ShowInterstitialAd() {
    if (InterstitialReady()) interstitial->Show();
}

}  // namespace purr
