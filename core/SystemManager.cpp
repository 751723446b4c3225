/*
 * On waking, sets the engine's target frame rate if the boot scene is active.
 */
#include "core/SystemManager.h"

#include "core/TransData.h"
#include "core/TransMethod.h"
#include "platform/scene/Engine.h"

namespace purr {

void SystemManager::Awake() {
    if (TransMethod::CurrentSceneIs(TransData::loadScene)) engine().SetTargetFrameRate(kFrameRate);
}

}  // namespace purr
