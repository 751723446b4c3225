// online — the online scene's start-up: once in a room, publish the local player's looks, and
// when the service has echoed them back, put the player in (the connecting panel goes away).
// ConnectUnderdevelop is the way in when the scene is opened without a room (a test, the sim).
#pragma once

#include "online/ConnectGeneral.h"
#include "online/UIinOnline.h"
#include "platform/ui/Widget.h"

namespace purr {

class OnlineGenerator;
class UIinOnline;
class CatGenerator_Online;
class AssetContainer_Online;
class ChatManager;
class WorkGenerator;
class StageGenerator_Online;
class TeleportOnline;

class ConnectUnderdevelop : public ConnectGeneral {
public:
    OnlineGenerator* onlineGenerator = nullptr;
    void OnJoinedRoom() override;
    void OnDisconnected(platform::NetCause cause) override;
};

class OnlineGenerator : public platform::Component, public platform::NetListener {
public:
    ConnectUnderdevelop* connectUnderdevelop = nullptr;
    UIinOnline* uiInOnline = nullptr;
    CatGenerator_Online* catGenerator_Online = nullptr;
    AssetContainer_Online* container = nullptr;
    ChatManager* chatManager = nullptr;
    WorkGenerator* workGenerator = nullptr;
    StageGenerator_Online* stageGenerator_Online = nullptr;
    TeleportOnline* teleportOnline = nullptr;

    void HasConnected();
    void HasSavedProps();

    void OnPlayerPropertiesUpdate(const platform::NetPlayer& target, const platform::NetTable& changed) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace purr
