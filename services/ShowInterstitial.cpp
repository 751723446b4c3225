/*
 * Decides on each Start whether an advert may appear, using two static values that outlive the
 * scene, and then tells the scene's rating callback the outcome. PreShow checks the time, Show
 * checks that a network has something ready, and ShowReadyInterstitial asks the primary network
 * before the secondary.
 */
#include "services/ShowInterstitial.h"

#include "core/ProcessState.h"
#include "platform/scene/Engine.h"
#include "services/PrimaryAds.h"
#include "services/SecondaryAds.h"

namespace purr {

namespace {
const bool kRegistered = [] {
    RegisterProcessStateReset([] {
        ShowInterstitial::showedTime = platform::DateTime{};
        ShowInterstitial::showedOnce = false;
    });
    return true;
}();
}  // namespace

void ShowInterstitial::Start() { PreShow(); }

void ShowInterstitial::PreShow() {
    const platform::DateTime now = engine().GetClock().UtcNow();
    if (showedTime == platform::DateTime{}) {
        showedTime = now;
    } else if (!showedOnce) {
        // The flag is spent even when Show finds nothing ready; from then on INTERVAL counts from
        // the time noted at the first start.
        showedOnce = true;
        Show();
    } else if (now.SecondsSince(showedTime) >= INTERVAL) {
        // An advert at second 30 blocks a start at second 200 and allows one at 390, since 390 -
        // 30 = 360.
        Show();
    }
    if (showRateDialog) showRateDialog(showedInterstitial);
}

bool ShowInterstitial::IsInterstitialExist() {
    const PrimaryAds* first = PrimaryAds::script.Get();
    const SecondaryInterstitial* second = SecondaryInterstitial::script.Get();
    return (first && first->InterstitialReady()) || (second && second->loaded);
}

bool ShowInterstitial::ShowReadyInterstitial() {
    if (PrimaryAds* first = PrimaryAds::script.Get(); first && first->InterstitialReady()) {
        first->ShowInterstitialAd();
        return true;
    }
    if (SecondaryInterstitial* second = SecondaryInterstitial::script.Get(); second && second->loaded) {
        second->Show();
        return true;
    }
    return false;
}

void ShowInterstitial::Show() {
    if (!IsInterstitialExist()) return;  // nothing shows and the time stays
    AfterShow();
    ShowReadyInterstitial();
}

void ShowInterstitial::AfterShow() {
    showedTime = engine().GetClock().UtcNow();
    showedInterstitial = true;
}

}  // namespace purr
