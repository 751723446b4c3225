/*
 * Listens to the room for as long as the scene's object lives and passes a departure on to the
 * chat, the list and the sound. The alert dialog here stands apart and only stores its own
 * dismissal.
 */
#include "online/OnlineManager.h"

#include "core/LocalizeGeneral.h"
#include "core/ProcessState.h"
#include "core/TransMethod.h"
#include "online/ChatManager.h"
#include "online/OnlineGenerator.h"
#include "online/PlayerListDialog.h"
#include "online/OnlineService.h"
#include "platform/storage/Stores.h"
#include "sound/SE_Online.h"
#include "storage/SaveKey.h"

namespace purr {

void OnlineManager::Awake() { OnlineService::AddListener(this); }
void OnlineManager::OnDestroy() { OnlineService::RemoveListener(this); }

void OnlineManager::Start() { TransMethod::DestroyPlaySceneMusic(); }

// The count and the list are updated before the mute test, so a muted player still disappears from
// both; the mute holds back only the sound and the leave message.
void OnlineManager::OnPlayerLeftRoom(const platform::NetPlayer& player) {
    if (chatManager) chatManager->UpdatePlayerCount();
    if (playerListDialog) playerListDialog->Remove(player.actor);
    if (TransMethod::IsMuted(player.userId)) return;
    if (se_Online) se_Online->Play("Leave");
    if (chatManager) chatManager->LeaveMessage(player);
}

void OnlineAlertDialog::OKBtn() {
    gameObject().SetActive(false);
    platform::Stores::Current().SetInt(SaveKey::OnlineAlert, 1);
}

}  // namespace purr
