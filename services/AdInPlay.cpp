/*
 * Counts each start of this component in TransData, so the count outlasts the component, and shows
 * an interstitial at the third; with none ready the count stays and the next entry tries again.
 */
#include "services/AdInPlay.h"

#include "core/TransData.h"
#include "services/ShowInterstitial.h"

namespace purr {

void AdInPlay::Start() {
    TransData::interPointCount += 1;
    if (TransData::interPointCount >= THRES && ShowInterstitial::IsInterstitialExist()) {
        TransData::interPointCount = 0;
        showedInterstitial = true;
        ShowInterstitial::ShowReadyInterstitial();
    }
    if (showRateDialog) showRateDialog(showedInterstitial);
}

}  // namespace purr
