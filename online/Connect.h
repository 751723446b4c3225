// online — the play scene's way into the online room, and the failure toasts on the way back.
#pragma once

#include "online/ConnectGeneral.h"
#include <memory>

#include "platform/scene/Scene.h"
#include "platform/ui/Widget.h"

namespace purr {

class UIinPlay;

class FailToConnect : public platform::Component {
public:
    enum class Cause { Network = 0, CCU = 1, Other = 2 };
    UIinPlay* uiInPlay = nullptr;
    void ShowMessage(Cause cause);
    static std::string Text(Cause cause);
};

// The overlay while connecting: its bar follows the online scene's loading.
class ConnectingPanel : public platform::Component {
public:
    platform::Slider* slider = nullptr;

protected:
    void Start() override;
    void Update() override;
};

class Connect : public ConnectGeneral {
public:
    platform::GameObject* connectingPanel = nullptr;
    FailToConnect* failToConnect = nullptr;
    // Set by the online room's home button, so that the disconnect it causes is not a failure.
    inline static bool returned = false;
    // The online scene's load, whose progress the connecting panel shows.
    inline static std::shared_ptr<platform::AsyncOperation> loading;

    void StartConnect() override;
    void PreConnect();

    void OnJoinedRoom() override;
    void OnDisconnected(platform::NetCause cause) override;

    static FailToConnect::Cause CauseOf(platform::NetCause cause);
};

}  // namespace purr
