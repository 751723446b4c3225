// services — an interstitial on entering a scene, at most once per INTERVAL: the first start of
// a run only notes the time, the second may show one, later ones only once 360 s have passed
// since the last advert. Then the rating request is asked (without it when an advert showed).
#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/time/DateTime.h"

namespace purr {

class ShowInterstitial : public platform::Component {
public:
    static constexpr double INTERVAL = 360.0;  // seconds

    // The rating request of the scene, told whether an advert showed; none: nothing asked.
    std::function<void(bool showedInterstitial)> showRateDialog;
    bool showedInterstitial = false;

    // Outlive the scene; reset with the other process-wide values.
    inline static platform::DateTime showedTime{};  // UTC; the minimum time until first noted
    inline static bool showedOnce = false;

    void PreShow();
    void Show();
    // Whether either network has an interstitial ready.
    static bool IsInterstitialExist();
    // Shows the first network's interstitial if ready, else the second's; false when neither is.
    static bool ShowReadyInterstitial();
    void AfterShow();

protected:
    void Start() override;
};

}  // namespace purr
