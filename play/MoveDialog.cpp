/*
 * Offers the place the player is not in, and the online room. Start reads the current place once
 * into hereIsYard, and SwitchLocation relies on that value.
 */
#include "play/MoveDialog.h"

#include "online/Connect.h"
#include "platform/device/Device.h"
#include "core/TransMethod.h"
#include "platform/storage/Stores.h"
#include "play/PlayToast.h"
#include "play/UIinPlay.h"
#include "sound/GeneralSE.h"
#include "storage/SaveKey.h"

namespace purr {

void MoveDialog::Start() {
    hereIsYard = TransMethod::IsInYard();
    if (toRoomBtn) toRoomBtn->SetActive(hereIsYard);
    if (toYardBtn) toYardBtn->SetActive(!hereIsYard);
    ShowRegion(platform::Stores::Current().GetInt(SaveKey::region, 0));
}

void MoveDialog::ShowRegion(int region) {
    if (regionTxt) regionTxt->text = TransMethod::GetRegionName(region);
}

void MoveDialog::SwitchLocation() {
    // Stores the destination: 1 when leaving the yard, 0 when leaving the room. This happens even
    // without uiInPlay, where just the sound, cover and reload are skipped.
    platform::Stores::Current().SetInt(SaveKey::location, hereIsYard ? 1 : 0);
    if (!uiInPlay) return;
    if (uiInPlay->generalSE) uiInPlay->generalSE->Play("Door");
    if (uiInPlay->loadingPanel) uiInPlay->loadingPanel->SetActive(true);
    // The delayed call holds this pointer itself, so it reads no dialog field when it runs.
    UIinPlay* ui = uiInPlay;
    Invoke(lagToChangeLocation, [ui] { ui->Reload(); });
}

void MoveDialog::OnlineBtn() {
    if (!platform::Device::IsInternetReachable()) {
        if (failToConnect) failToConnect->ShowMessage(FailToConnect::Cause::Network);
        return;
    }
    if (connect) connect->StartConnect();
}

}  // namespace purr
