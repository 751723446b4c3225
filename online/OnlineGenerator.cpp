/*
 * Brings the local player into the room through a chain of callbacks. Start goes straight to
 * HasConnected when the client is already in a room, else it starts ConnectUnderdevelop, whose
 * OnJoinedRoom leads to the same method. HasConnected ends by publishing the player's properties,
 * and the update that comes back for the local actor runs HasSavedProps. The listener must be
 * registered before that update arrives, or the cat is not generated and the connecting panel
 * stays.
 */
#include "online/OnlineGenerator.h"

#include "core/LocalizeGeneral.h"
#include "core/TransitToPlay.h"
#include "core/TransMethod.h"
#include "online/AssetContainer_Online.h"
#include "economy/WorkGenerator.h"
#include "online/CatSetter_Online.h"
#include "online/ChatManager.h"
#include "online/PlayerListDialog.h"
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

// Meant to run once per entry, since each run spawns another sender. The properties are published
// last, so the stage, the works and the teleport places have been started before the answer puts
// the player in.
void OnlineGenerator::HasConnected() {
    // Every player has a sender of its own for the room-wide messages.
    OnlineService::Client().Spawn(RPCSender::kTemplate, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!chatManager && container) chatManager = container->chatManager;
    if (chatManager) {
        chatManager->UpdatePlayerCount();
        chatManager->SetOthersName();
    }
    if (stageGenerator_Online) stageGenerator_Online->Begin();
    if (workGenerator) workGenerator->Generate();
    if (teleportOnline) teleportOnline->SetTeleposes();
    CustomPropMethods::SetPlayerProps();
}

// The two tests are independent. INT_PARAMS counts only for the local actor, while a HEART change
// of any player refreshes the list if it is open, because the rows show everyone's hearts.
void OnlineGenerator::OnPlayerPropertiesUpdate(const platform::NetPlayer& target, const platform::NetTable& changed) {
    if (target.actor == OnlineService::Client().LocalActor() && changed.count(CustomPropMethods::INT_PARAMS))
        HasSavedProps();
    if (changed.count(CustomPropMethods::HEART) && container && container->playerListDialog)
        container->playerListDialog->UpdateListWhileOpening();
}

void OnlineGenerator::HasSavedProps() {
    if (catGenerator_Online) catGenerator_Online->Generate();
    if (uiInOnline) uiInOnline->HideConnectingPanel();
}

}  // namespace purr
