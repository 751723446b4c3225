// services — the interstitial on entering the play scene: every third entry that finds an
// advert ready shows one (TransData::interPointCount counts the entries), then the rating request
// is asked, without it when an advert showed.
#pragma once

#include <functional>

#include "platform/scene/Component.h"

namespace purr {

class AdInPlay : public platform::Component {
public:
    static constexpr int THRES = 3;
    bool showedInterstitial = false;
    std::function<void(bool showedInterstitial)> showRateDialog;

protected:
    void Start() override;
};

}  // namespace purr
