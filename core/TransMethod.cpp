#include "core/TransMethod.h"

#include "platform/scene/Engine.h"
#include "platform/storage/Stores.h"
#include "storage/SaveKey.h"

namespace purr {

bool TransMethod::IsInYard() { return platform::Stores::Current().GetInt(SaveKey::location, 0) == 0; }

bool TransMethod::CurrentSceneIs(std::string_view sceneName) {
    return platform::Engine::Current().Scenes().ActiveScene().Name() == sceneName;
}

}  // namespace purr
