/*
 * Counts the calls to Show in the store and opens the rating dialog once the count reaches
 * kOpeningsPerRequest, after which the count starts again from zero.
 */
#include "play/ShowRateDialog.h"

#include "core/TransMethod.h"
#include "platform/storage/Stores.h"
#include "play/RateDialog.h"
#include "play/UIinPlay.h"
#include "storage/SaveKey.h"

namespace purr {

namespace {
constexpr int kOpeningsPerRequest = 10;
}

void ShowRateDialog::Start() {
    if (showOnStart) Show(false);
}

void ShowRateDialog::Show(bool showedInterstitial) {
    auto& store = platform::Stores::Current();
    const int count = store.GetInt(SaveKey::RateCount, 0);
    // A stored -1 stops the counting for good as far as this method goes: it is neither raised nor
    // overwritten here.
    if (count == -1 || TransMethod::IsP20lite() || TransMethod::FirstCatIsLessThanLv3()) return;
    store.SetInt(SaveKey::RateCount, count + 1);
    // With 9 stored, this call makes it 10 and asks. If an advert was shown, the 10 stays stored
    // and the next call without one asks at 11.
    if (count + 1 < kOpeningsPerRequest || showedInterstitial) return;
    if (uiInPlay)
        uiInPlay->OpenWhenFree(rateDialog);
    else if (rateDialog)
        rateDialog->Open();
    store.SetInt(SaveKey::RateCount, 0);
}

}  // namespace purr
