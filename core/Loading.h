// core — the boot scene: create the default keys, convert an old save, then open the creation
// scene (no pet yet) or the play scene, with a progress bar while it loads.
#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Widget.h"
#include "storage/MakeSaveKey_Load.h"
#include "storage/MigrateData.h"

namespace purr {

class Loading : public platform::Component {
public:
    platform::GameObject* nowLoadingTxt = nullptr;
    platform::GameObject* migratingMes = nullptr;
    platform::Slider* loadingSlider = nullptr;
    MakeSaveKey_Load makeSaveKey_Load;
    MigrateData migrateData;
    std::shared_ptr<platform::AsyncOperation> async;

    static constexpr double kDelayBeforeStart = 0.1;

    void Show1stMes();
    void DelayedStart();
    void ShowSlider();
    void LoadNextScene();

protected:
    void Start() override;

private:
    platform::Coroutine TrackProgress();
};

}  // namespace purr
