// online — the list of the players in the room: each one's name, pet, level and hearts, a heart
// to give (one per other player, ever) and a switch that mutes a player on this device for good.
#pragma once

#include <string>
#include <vector>

#include "core/ListDialog.h"
#include "core/ListItem.h"
#include "online/OnlineManager.h"
#include "platform/render/Texture.h"
#include "platform/ui/Widget.h"

namespace purr {

class AssetContainer_Online;

class PlayerListDialog : public ListDialog {
public:
    std::vector<PlayerDataOnline> playerDatas;  // in the order their pets were set up
    AssetContainer_Online* container = nullptr;

    void Add(const PlayerDataOnline& data);
    void Remove(int actor);
    void UpdateListWhileOpening();
    void SetItems() override;
    // The row of a player, while the list is open.
    class ItemBtn_PlayerList* Row(int actor) const;
};

class ItemBtn_PlayerList : public ListItem {
public:
    PlayerDataOnline data;
    int actorNumber = 0;
    int heart = 0;
    platform::Label* nameTxt = nullptr;
    platform::Label* sexTxt = nullptr;
    platform::Label* levelTxt = nullptr;
    platform::Label* heartCountTxt = nullptr;
    platform::Button* muteBtn = nullptr;
    platform::Button* heartBtn = nullptr;
    platform::GameObject* muteSign = nullptr;
    AssetContainer_Online* container = nullptr;
    platform::Image* catDogSign = nullptr;
    platform::TextureRef sprite_dog;
    platform::Image* heartBtnImg = nullptr;
    platform::TextureRef icon_hearted;
    platform::Color color_hearted{1.0f, 0.42f, 0.55f, 1.0f};

    using ListItem::Init;
    void Init(const PlayerDataOnline& d, AssetContainer_Online* registry);
    void HeartBtn_OnClick();
    void MuteBtn_OnClick();
    bool Hearted() const { return hearted_; }

    // A user id that the game did not set (the service made one up) cannot take a heart or a mute.
    static bool Synchronised(const std::string& userId);
    static bool CanGiveHeart(int actor, const std::string& userId);

private:
    void ShowHearted();
    bool hearted_ = false;
};

}  // namespace purr
