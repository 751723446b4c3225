/*
 * Enables the course buttons by stored progress and, when one is chosen, keeps its name, shows the
 * loading panel and loads the mission scene.
 */
#include "play/MissionDialog.h"

#include "core/TransData.h"
#include "platform/storage/Stores.h"
#include "platform/ui/Widget.h"
#include "play/UIinPlay.h"
#include "storage/SaveKey.h"

namespace purr {

void MissionDialog::Start() {
    const int open = platform::Stores::Current().LoadInt(SaveKey::mission, SaveKey::col_f, 1);
    // Button i needs a stored value of at least i + 1: 2 enables the first two, and the default of
    // 1 just the first.
    for (size_t i = 0; i < col_F_Btns.size(); ++i)
        if (col_F_Btns[i]) col_F_Btns[i]->interactable = open >= static_cast<int>(i) + 1;
}

void MissionDialog::ToMissionBtn(const std::string& lvName) {
    shareLvName = lvName;
    if (uiInPlay && uiInPlay->loadingPanel) uiInPlay->loadingPanel->SetActive(true);
    engine().Scenes().LoadScene(TransData::missionScene);
}

}  // namespace purr
