/*
 * Runs the boot sequence: Start shows a first message, and after a short delay DelayedStart
 * prepares the save data, swaps the message for the progress bar and starts loading the next
 * scene. The save work must come first, because LoadNextScene picks the scene by a key in that
 * data.
 */
#include "core/Loading.h"

#include "core/TransData.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Stores.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"

namespace purr {

void Loading::Start() {
    Show1stMes();
    Invoke(kDelayBeforeStart, [this] { DelayedStart(); });
}

void Loading::Show1stMes() {
    // From migration step 2 on, old data no longer brings up the migration message.
    const bool oldSaveWaiting = SaveMethod::GetMigrateStep() <= 1 &&
                                (SaveMethod::ExistsKv2SoldCollarsKey() || platform::Stores::Legacy().AnyOldSave());
    if (migratingMes) migratingMes->SetActive(oldSaveWaiting);
    if (nowLoadingTxt) nowLoadingTxt->SetActive(!oldSaveWaiting);
    if (loadingSlider) loadingSlider->gameObject().SetActive(false);
}

void Loading::DelayedStart() {
    makeSaveKey_Load.Make();
    migrateData.PreMigrate();  // runs to its end before the next scene is chosen
    SaveMethod::RepairCatIndices();
    ShowSlider();
    LoadNextScene();
}

void Loading::ShowSlider() {
    if (migratingMes) migratingMes->SetActive(false);
    if (nowLoadingTxt) nowLoadingTxt->SetActive(true);
    if (loadingSlider) loadingSlider->gameObject().SetActive(true);
}

void Loading::LoadNextScene() {
    const bool petExists = platform::Stores::Current().HasKey(SaveKey::lastCatIndex);
    // Kept in a member because TrackProgress polls it across frames until the load is done.
    async = engine().Scenes().LoadSceneAsync(petExists ? TransData::playScene : TransData::makingScene);
    StartCoroutine(TrackProgress());
}

platform::Coroutine Loading::TrackProgress() {
    while (async && !async->IsDone()) {
        if (loadingSlider) loadingSlider->SetValue(async->Progress());
        co_await platform::NextFrame{};
    }
}

}  // namespace purr
