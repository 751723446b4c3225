/*
 * Runs the connecting overlay around the steps inherited from ConnectGeneral. StartConnect shows
 * the panel and starts the connection; joining a room begins the scene load, which the panel polls
 * through the static loading handle. A disconnect takes the other way out: the panel is hidden and
 * the network cause becomes one of three toasts.
 */
#include "online/Connect.h"

#include "core/LocalizeGeneral.h"
#include "core/ProcessState.h"
#include "core/TransData.h"
#include "online/OnlineService.h"
#include "platform/scene/Engine.h"
#include "play/PlayToast.h"
#include "play/UIinPlay.h"

namespace purr {

namespace {
// The lambda runs during static initialisation, so the reset is registered without a call from
// elsewhere. Being static, returned and loading outlive the components that use them.
const bool g_registered = [] {
    RegisterProcessStateReset([] {
        Connect::returned = false;
        Connect::loading.reset();
    });
    return true;
}();
}  // namespace

std::string FailToConnect::Text(Cause cause) {
    using L = LocalizeGeneral;
    switch (cause) {
        case Cause::Network:
            return L::DynamicLocalize("Unable to connect to the internet.", "インターネットに接続できません",
                                      "Incapaz de conectarse a Internet.", "Не удается подключится к интернету.");
        case Cause::CCU:
            return L::DynamicLocalize("It is full now.", "いま満員です", "Está llena ahora.", "Она полна.");
        case Cause::Other: break;
    }
    return L::DynamicLocalize("Unable to connect.", "接続できませんでした", "No puede conectarse.",
                              "Не удается подключится.");
}

void FailToConnect::ShowMessage(Cause cause) {
    if (uiInPlay) uiInPlay->ShowToast(PlayToast::Type::Black, Text(cause), 3.0f);
}

void ConnectingPanel::Start() {
    if (slider) slider->value = 0.0f;
}

void ConnectingPanel::Update() {
    // The bar stays at 0 while connecting and joining, since loading is first set in OnJoinedRoom.
    if (slider) slider->value = Connect::loading ? Connect::loading->Progress() : 0.0f;
}

void Connect::StartConnect() {
    if (connectingPanel) connectingPanel->SetActive(true);
    PreConnect();
    ConnectGeneral::StartConnect();
}

// Has to run before the base StartConnect, which fetches Client() again and so sets name, id and
// region on the client in place after the reset.
void Connect::PreConnect() {
    if (OnlineService::Client().GetState() != platform::NetClient::State::Disconnected) OnlineService::ResetClient();
}

void Connect::OnJoinedRoom() { loading = engine().Scenes().LoadSceneAsync(TransData::onlineScene); }

FailToConnect::Cause Connect::CauseOf(platform::NetCause cause) {
    switch (cause) {
        case platform::NetCause::DnsFailure: return FailToConnect::Cause::Network;
        case platform::NetCause::MaxCcuReached: return FailToConnect::Cause::CCU;
        default: return FailToConnect::Cause::Other;
    }
}

void Connect::OnDisconnected(platform::NetCause cause) {
    // The flag covers a single disconnect: it is cleared here, so a later failure shows its toast
    // again.
    if (returned) {
        returned = false;
        return;
    }
    if (connectingPanel) connectingPanel->SetActive(false);
    if (failToConnect) failToConnect->ShowMessage(CauseOf(cause));
}

}  // namespace purr
