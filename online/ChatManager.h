// online — the room's chat: lines typed by the players (newest on top), the join and leave lines
// and, on entry, who is here already; and the number of players in the room.
#pragma once

#include <string>
#include <vector>

#include "platform/net/NetClient.h"
#include "platform/scene/Component.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Widget.h"

namespace purr {

class AssetContainer_Online;

class ChatManager : public platform::Component {
public:
    static constexpr float SEND_WAIT = 3.0f;  // seconds between two lines of one player

    platform::InputField* inputField = nullptr;
    platform::Label* chatTxt = nullptr;
    std::vector<platform::GameObject*> chatUIs;
    platform::GameObject* showBtn = nullptr;
    AssetContainer_Online* container = nullptr;
    platform::Button* submitBtn = nullptr;
    platform::Label* playerCountTxt = nullptr;

    void SwitchDisp(bool on);
    void SendBtn_OnClick();
    void AddChat(const platform::NetPlayer& sender, const std::string& message);
    void AddJoinMessage(const platform::NetPlayer& player);
    void LeaveMessage(const platform::NetPlayer& player);
    void SetOthersName();
    void newPlayerGenerated(const platform::NetPlayer& player);
    void UpdatePlayerCount();

    // "<color=#RRGGBB>name</color>"; the name is shown as typed, and a colour that is not a plain
    // colour code is white, so that nothing from another device can change the line around it.
    static std::string ColorName(const platform::NetPlayer& player);
    void Write(const std::string& line);
    const std::string& Log() const { return log_; }

protected:
    void Start() override;

private:
    std::string log_;
};

}  // namespace purr
