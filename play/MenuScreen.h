// play — the menu: the maker's pages, sharing and rating the game, the privacy policy.
#pragma once

#include <vector>

#include "core/DialogCommon.h"

namespace purr {

class MenuScreen : public DialogCommon {
  public:
    // Hidden on devices whose store pages we may not link to; the third one (rating) also while
    // the first pet is young.
    std::vector<platform::GameObject*> hideBtns;

    void TwitterButton();
    void ShareButton();
    void RateBtn();
    void YouTubeButton();
    void EmailButton();
    void PPButton();
    void SubscBtn();

  protected:
    void Start() override;
};

}  // namespace purr
