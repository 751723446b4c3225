/*
 * Drives the connection as a chain of callbacks: StartConnect sets the identity and region and
 * connects, reaching the master tries a random room, and a failed try creates one. Awake and
 * OnDestroy pair the listener registration, so the callbacks stop with the component.
 */
#include "online/ConnectGeneral.h"

#include "core/TransMethod.h"
#include "online/OnlineService.h"
#include "storage/SaveMethod.h"

namespace purr {

void ConnectGeneral::Awake() { OnlineService::AddListener(this); }
void ConnectGeneral::OnDestroy() { OnlineService::RemoveListener(this); }

void ConnectGeneral::StartConnect() {
    platform::NetClient& client = OnlineService::Client();
    client.SetNickName(TransMethod::LimitStringCount(SaveMethod::GetLockedCatName(), kMaxNameLength));
    client.SetUserId(SaveMethod::GetPlayerID(), SaveMethod::GetPlayerSecret());
    client.SetRegion(TransMethod::GetRegionToken());
    client.Connect();
}

void ConnectGeneral::OnConnectedToMaster() { OnlineService::Client().JoinRandomRoom(); }

void ConnectGeneral::OnJoinRandomFailed(int, const std::string&) {
    platform::NetRoomOptions options;
    options.maxPlayers = kMaxPlayers;
    // ChatManager checks mutes by player.userId, so the ids have to reach the other clients.
    options.publishUserId = true;
    OnlineService::Client().CreateRoom(options);
}

// The failure comes back as a disconnect, and so as "Unable to connect."
void ConnectGeneral::OnCreateRoomFailed(int, const std::string&) { OnlineService::Client().Disconnect(); }

}  // namespace purr
