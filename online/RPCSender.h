// online — each player's sender of room-wide messages: chat lines, the dice roll and hearts.
// Every client holds every player's sender; a call to one runs in each client's own scene.
#pragma once

#include <string>
#include <vector>

#include "online/AssetContainer_Online.h"
#include "online/NetView.h"

namespace purr {

class RPCSender : public platform::Component, public NetRpcReceiver {
public:
    static constexpr const char* kTemplate = "Online/RPCSender";
    AssetContainer_Online* container = nullptr;
    // Hearts this client has been given in this visit.
    int heartsReceived = 0;

    void PreBroadcastChat(const std::string& message);
    void PreSteppdeDiceStep();
    void PreAddHeart(int actor);

    void BroadcastChat(int sender, const std::string& message);
    void AddHeart(int sender, int actor);
    void StartRoll(int result);

    bool OnNetRpc(int sender, const std::string& method, const std::vector<platform::NetValue>& args) override;

protected:
    void Start() override;
};

}  // namespace purr
