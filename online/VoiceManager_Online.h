// online — an avatar's voice on every copy: its meow (the owner's chosen voice) and its purr,
// placed in the room, silent for a player this device has muted.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/ItemData_Voice.h"
#include "online/NetView.h"
#include "sound/SE_Common.h"

namespace purr {

class VoiceManager_Online : public SE_Common, public NetRpcReceiver {
public:
    static constexpr float DECREMENT = 0.1f;
    ItemData_Voice data;
    ItemData_Voice data_purr;
    bool isDog = false;

    void SetMeowData(int voiceId);
    void PreMeow(int sender, bool wait);
    void PrePurr(int sender);
    void Meow();
    void Purr();

    bool OnNetRpc(int sender, const std::string& method, const std::vector<platform::NetValue>& args) override;

protected:
    void Start() override;

private:
    static bool SenderMuted(int sender);
};

}  // namespace purr
