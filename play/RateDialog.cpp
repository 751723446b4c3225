/*
 * Both answers close the dialog and store -1 as the rate count; rating then opens the share
 * address as well.
 */
#include "play/RateDialog.h"

#include "core/TransMethod.h"
#include "platform/storage/Stores.h"
#include "play/PlayLinks.h"
#include "storage/SaveKey.h"

namespace purr {

void RateDialog::RateBtn() {
    Close();
    NoMore();
    PlayLinks::Open(TransMethod::GetShareURL());
}

void RateDialog::NoThanksBtn() {
    Close();
    NoMore();
}

void RateDialog::NoMore() {
    platform::Stores::Current().SetInt(SaveKey::RateCount, -1);
}

}  // namespace purr
