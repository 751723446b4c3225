#include "online/OnlineManager.h"

#include "core/LocalizeGeneral.h"
#include "core/ProcessState.h"
#include "core/TransMethod.h"
#include "online/OnlineGenerator.h"
#include "online/OnlineService.h"
#include "platform/storage/Stores.h"
#include "sound/SE_Online.h"
#include "storage/SaveKey.h"

namespace purr {

namespace {
const bool g_registered = [] {
    RegisterProcessStateReset([] { OnlineManager::leaveMessages.clear(); });
    return true;
}();
}  // namespace

void OnlineManager::Awake() { OnlineService::AddListener(this); }
void OnlineManager::OnDestroy() { OnlineService::RemoveListener(this); }

void OnlineManager::Start() { TransMethod::DestroyPlaySceneMusic(); }

void OnlineManager::OnPlayerLeftRoom(const platform::NetPlayer& player) {
    if (uiInOnline) uiInOnline->ShowPlayers();
    if (TransMethod::IsMuted(player.userId)) return;
    if (se_Online) se_Online->Play("Leave");
    leaveMessages.push_back(player.nickname + LocalizeGeneral::DynamicLocalize(" has left.", "さんが退出しました",
                                                                               " se fue.", " ушёл."));
}

void OnlineAlertDialog::OKBtn() {
    gameObject().SetActive(false);
    platform::Stores::Current().SetInt(SaveKey::OnlineAlert, 1);
}

}  // namespace purr
