// play — counts the openings of the play scene and, every tenth one without an advert, asks for a
// rating. Young first pets and players who answered are never asked.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class RateDialog;
class UIinPlay;

class ShowRateDialog : public platform::Component {
  public:
    RateDialog* rateDialog = nullptr;
    UIinPlay* uiInPlay = nullptr;  // opens the request once no other dialog shows; none: at once
    // Counts this opening on start; off once the daily present's opening takes over the call.
    bool showOnStart = true;

    void Show(bool showedInterstitial);

  protected:
    void Start() override;
};

}  // namespace purr
