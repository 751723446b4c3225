#include "online/OnlineGenerator.h"

#include "core/LocalizeGeneral.h"
#include "core/TransitToPlay.h"
#include "core/TransMethod.h"
#include "online/CatSetter_Online.h"
#include "online/Connect.h"
#include "online/RPCSender.h"
#include "online/StageGenerator_Online.h"
#include "online/TeleportOnline.h"
#include "online/CustomPropMethods.h"
#include "online/OnlineService.h"
#include "platform/diag/Log.h"
#include "platform/scene/Engine.h"

namespace purr {


void ConnectUnderdevelop::OnJoinedRoom() {
    if (onlineGenerator) onlineGenerator->HasConnected();
}

void ConnectUnderdevelop::OnDisconnected(platform::NetCause cause) {
    platform::LogLine("online", std::string("サーバーとの接続が切断されました: ") + platform::NetCauseName(cause));
}

void OnlineGenerator::Awake() { OnlineService::AddListener(this); }
void OnlineGenerator::OnDestroy() { OnlineService::RemoveListener(this); }

void OnlineGenerator::Start() {
    if (OnlineService::Client().InRoom())
        HasConnected();
    else if (connectUnderdevelop)
        connectUnderdevelop->StartConnect();
}

void OnlineGenerator::HasConnected() {
    // Every player has a sender of its own for the room-wide messages.
    OnlineService::Client().Spawn(RPCSender::kTemplate, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (uiInOnline) uiInOnline->ShowPlayers();
    if (stageGenerator_Online) stageGenerator_Online->Begin();
    if (teleportOnline) teleportOnline->SetTeleposes();
    CustomPropMethods::SetPlayerProps();
}

void OnlineGenerator::OnPlayerPropertiesUpdate(const platform::NetPlayer& target, const platform::NetTable& changed) {
    if (target.actor == OnlineService::Client().LocalActor() && changed.count(CustomPropMethods::INT_PARAMS))
        HasSavedProps();
}

void OnlineGenerator::HasSavedProps() {
    if (catGenerator_Online) catGenerator_Online->Generate();
    if (uiInOnline) uiInOnline->HideConnectingPanel();
}

void UIinOnline::Awake() { OnlineService::AddListener(this); }
void UIinOnline::OnDestroy() { OnlineService::RemoveListener(this); }

void UIinOnline::HideConnectingPanel() {
    if (connectingPanel) connectingPanel->SetActive(false);
}

void UIinOnline::ShowPlayers() {
    if (!playersTxt) return;
    const platform::NetClient& c = OnlineService::Client();
    std::string text = LocalizeGeneral::DynamicLocalize("In this room", "この部屋にいる人", "En esta sala",
                                                        "В этой комнате") +
                       " (" + std::to_string(c.Players().size()) + "/" + std::to_string(c.MaxPlayers()) + ")";
    for (const auto& [actor, p] : c.Players()) {
        text += "\n" + p.nickname;
        if (actor == c.MasterActor()) text += " ★";
    }
    // Names from other devices are plain text, whatever they hold.
    playersTxt->richText = false;
    playersTxt->text = text;
}

void UIinOnline::HomeBtn() {
    Connect::returned = true;
    OnlineService::Client().Disconnect();
    if (auto* transit = engine().FindObjectOfType<TransitToPlay>()) transit->Transit();
}

}  // namespace purr
