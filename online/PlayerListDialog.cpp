/*
 * Keeps the players as plain data and turns them into rows when the list is built. Add and Remove
 * change that data even while the dialog is closed and rebuild the rows only if it is open. A row
 * takes sex, level and shape from the stored data, but name, colour and hearts from the client's
 * current player. Given hearts and mutes are saved on the device by user id, so a rebuilt row
 * finds them again.
 */
#include "online/PlayerListDialog.h"

#include <algorithm>

#include "core/TransMethod.h"
#include "online/AssetContainer_Online.h"
#include "online/CustomPropMethods.h"
#include "online/OnlineService.h"
#include "online/RPCSender.h"
#include "sound/SE_Online.h"
#include "storage/SaveMethod.h"

namespace purr {

using namespace platform;

// Doesn't look for an earlier entry of the same actor, so adding twice lists the player twice;
// Remove drops every entry of that actor.
void PlayerListDialog::Add(const PlayerDataOnline& data) {
    playerDatas.push_back(data);
    UpdateListWhileOpening();
}

void PlayerListDialog::Remove(int actor) {
    std::erase_if(playerDatas, [actor](const PlayerDataOnline& d) { return d.actor == actor; });
    UpdateListWhileOpening();
}

void PlayerListDialog::UpdateListWhileOpening() {
    if (IsOpen()) UpdateList();
}

void PlayerListDialog::SetItems() {
    if (!container) container = AssetContainer_Online::Find(engine());
    for (const PlayerDataOnline& d : playerDatas) {
        // An entry whose player the client no longer knows gets no row, though it stays in
        // playerDatas until Remove.
        if (!OnlineService::Client().Player(d.actor)) continue;
        if (ListItem* item = GenerateItem(d.actor))
            if (auto* row = dynamic_cast<ItemBtn_PlayerList*>(item)) row->Init(d, container);
    }
}

ItemBtn_PlayerList* PlayerListDialog::Row(int actor) const {
    for (ListItem* item : Items())
        if (auto* row = dynamic_cast<ItemBtn_PlayerList*>(item); row && row->actorNumber == actor) return row;
    return nullptr;
}

// A hyphen marks an id the service made up: "abc123" passes, while "ab-12" and an empty id fail.
bool ItemBtn_PlayerList::Synchronised(const std::string& userId) {
    return !userId.empty() && userId.find('-') == std::string::npos;
}

// False for the local player, for an id that is not synchronised, and for one already in the saved
// list of hearted players.
bool ItemBtn_PlayerList::CanGiveHeart(int actor, const std::string& userId) {
    if (actor == OnlineService::Client().LocalActor() || !Synchronised(userId)) return false;
    const auto given = SaveMethod::GetHeartedPlayers();
    return std::find(given.begin(), given.end(), userId) == given.end();
}

void ItemBtn_PlayerList::Init(const PlayerDataOnline& d, AssetContainer_Online* registry) {
    data = d;
    container = registry;
    actorNumber = d.actor;
    const NetPlayer* p = OnlineService::Client().Player(d.actor);
    const NetTable props = p ? p->props : NetTable{};
    // The buttons of each row are told apart by the player's number.
    if (heartBtn) heartBtn->gameObject().SetName("HeartBtn_" + std::to_string(d.actor));
    if (muteBtn) muteBtn->gameObject().SetName("MuteBtn_" + std::to_string(d.actor));
    if (nameTxt) {
        nameTxt->richText = false;
        nameTxt->text = p ? p->nickname : std::string();
        nameTxt->color = TransMethod::FromCodeToColor(CustomPropMethods::GetPlayerNameColor(props));
    }
    // Only the dog case sets a sprite; any other shape keeps the one the row came with.
    if (catDogSign && TransMethod::IsDog(d.shape) && sprite_dog) catDogSign->sprite = sprite_dog;
    if (sexTxt) sexTxt->text = TransMethod::GetSexTxt(d.sex);
    if (levelTxt) levelTxt->text = "Lv. " + std::to_string(d.level);
    const bool own = d.actor == OnlineService::Client().LocalActor();
    if (muteBtn) muteBtn->gameObject().SetActive(!own);
    if (muteSign) muteSign->SetActive(!own && TransMethod::IsMuted(d.userId));
    heart = CustomPropMethods::GetPlayerHeart(props);
    if (heartCountTxt) heartCountTxt->text = std::to_string(heart);
    // This also covers the player's own row and ids that are not synchronised, so hearted_ means
    // that no heart can be given here, not that one was.
    if (!CanGiveHeart(d.actor, d.userId)) ShowHearted();
}

void ItemBtn_PlayerList::ShowHearted() {
    hearted_ = true;
    if (heartBtnImg) {
        if (icon_hearted) heartBtnImg->sprite = icon_hearted;
        heartBtnImg->color = color_hearted;
    }
    if (heartBtn) heartBtn->interactable = false;
}

// Asks CanGiveHeart again because the saved list may have changed since the row was built.
// ShowHearted comes first and sets hearted_, so a second click ends at the test. The count is
// raised here at once, say from 4 to 5, without waiting for the receiver's updated properties.
void ItemBtn_PlayerList::HeartBtn_OnClick() {
    if (hearted_ || !CanGiveHeart(actorNumber, data.userId)) return;
    ShowHearted();
    ++heart;
    if (heartCountTxt) heartCountTxt->text = std::to_string(heart);
    SaveMethod::AddHeartedPlayers(data.userId);
    if (!container) container = AssetContainer_Online::Find(engine());
    if (container && container->rpcSender) container->rpcSender->PreAddHeart(actorNumber);
    if (container && container->se_Online) container->se_Online->Play("GiveHeart");
}

// Switches the mute on or off in the saved list; nothing is sent to the room, so the other player
// isn't told.
void ItemBtn_PlayerList::MuteBtn_OnClick() {
    if (!Synchronised(data.userId)) return;
    auto muted = SaveMethod::GetMutedPlayers();
    const auto it = std::find(muted.begin(), muted.end(), data.userId);
    // Taken before the list changes, because push_back can invalidate the iterator.
    const bool nowMuted = it == muted.end();
    if (nowMuted)
        muted.push_back(data.userId);
    else
        muted.erase(it);
    if (muteSign) muteSign->SetActive(nowMuted);
    SaveMethod::SaveMutedPlayers(muted);
    if (!container) container = AssetContainer_Online::Find(engine());
    if (container && container->se_Online) container->se_Online->Play("GiveHeart");
}

}  // namespace purr
