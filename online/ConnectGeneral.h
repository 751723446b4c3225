// online — the steps from "go online" to being in a room, shared by the play scene's Connect and
// the online scene's ConnectUnderdevelop: connect with the locked pet's name, the player's id and
// the chosen region; join any open room, else make one for seven.
#pragma once

#include "platform/net/NetClient.h"
#include "platform/scene/Component.h"

namespace purr {

class ConnectGeneral : public platform::Component, public platform::NetListener {
public:
    static constexpr int kMaxPlayers = 7;
    static constexpr int kMaxNameLength = 25;

    virtual void StartConnect();

    void OnConnectedToMaster() override;
    void OnJoinRandomFailed(int code, const std::string& message) override;
    void OnCreateRoomFailed(int code, const std::string& message) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace purr
