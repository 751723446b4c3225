#include "core/TransitToPlay.h"

#include "core/TransData.h"
#include "platform/scene/Engine.h"

namespace purr {

void TransitToPlay::Start() {
    async = engine().Scenes().LoadSceneAsync(TransData::playScene);
    async->SetAllowSceneActivation(false);
}

void TransitToPlay::Transit() {
    if (loadingPanel) loadingPanel->SetActive(true);
    // A preload that gave way to another load is gone: ask again.
    if (!async || async->IsDropped()) async = engine().Scenes().LoadSceneAsync(TransData::playScene);
    async->SetAllowSceneActivation(true);
}

}  // namespace purr
