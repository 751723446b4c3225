/*
 * Connects the menu's buttons to pages opened or shared through PlayLinks, and at start hides some
 * of them by device and by the first pet's level.
 */
#include "play/MenuScreen.h"

#include "core/TransMethod.h"
#include "platform/diag/EventLog.h"
#include "play/PlayLinks.h"
#include "services/AnalyticsManager.h"

namespace purr {

void MenuScreen::Start() {
    if (TransMethod::IsP20lite()) TransMethod::HideAllObjsInArray(hideBtns);
    // Index 2 is the rating button, so the order of `hideBtns` matters; a list of fewer than three
    // hides nothing here.
    if (TransMethod::FirstCatIsLessThanLv3() && hideBtns.size() > 2 && hideBtns[2])
        hideBtns[2]->SetActive(false);
}

void MenuScreen::TwitterButton() {
    PlayLinks::Open(PlayLinks::socialPage);
}

void MenuScreen::ShareButton() {
    AnalyticsManager::ClickShareBtn();
    PlayLinks::Share("", TransMethod::GetShareURL());
}

// Opens the same page that ShareButton passes on.
void MenuScreen::RateBtn() {
    PlayLinks::Open(TransMethod::GetShareURL());
}

void MenuScreen::YouTubeButton() {
    PlayLinks::Open(PlayLinks::videoChannel);
}

void MenuScreen::EmailButton() {
    PlayLinks::Open(PlayLinks::supportMail);
}

void MenuScreen::PPButton() {
    PlayLinks::Open(PlayLinks::privacyPolicy);
}

void MenuScreen::SubscBtn() {
    PlayLinks::Open(PlayLinks::linkPage);
}

}  // namespace purr
