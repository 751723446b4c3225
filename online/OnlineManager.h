// online — the online scene's reactions to the room: the play scene's music goes when it opens,
// a player who leaves is announced (unless muted) and dropped from the list; and the one-time
// note about meeting other players, whose OK is remembered.
#pragma once

#include <string>

#include "platform/net/NetClient.h"
#include "platform/scene/Component.h"

namespace purr {

class ChatManager;
class PlayerListDialog;
class SE_Online;
class UIinOnline;

// What the player list shows of one player, from its "P".
struct PlayerDataOnline {
    int actor = 0;
    std::string userId;
    int sex = 0;
    int level = 1;
    int shape = 1;
};

class OnlineManager : public platform::Component, public platform::NetListener {
public:
    UIinOnline* uiInOnline = nullptr;
    SE_Online* se_Online = nullptr;
    ChatManager* chatManager = nullptr;
    PlayerListDialog* playerListDialog = nullptr;

    void OnPlayerLeftRoom(const platform::NetPlayer& player) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

class OnlineAlertDialog : public platform::Component {
public:
    void OKBtn();
};

}  // namespace purr
