#include "economy/BuyEditManager.h"

#include "core/TransMethod.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "play/LocationBase.h"
#include "play/LocationSetter.h"

namespace purr {

void BuyEditManager::Awake() {
    TransMethod::DestroyPlaySceneMusic();
    const bool yard = TransMethod::IsInYard();
    if (auto base = platform::Resources::Load<platform::Prefab>(LocationSetter::LocationBasePath(yard))) {
        background = &engine().Instantiate(*base);
        // The stand is seen from inside the room: its ceiling would only shade the pet.
        if (auto* location = background->GetComponent<LocationBase>(); location && location->ceiling)
            location->ceiling->SetActive(false);
    }
    if (dirLight) dirLight->intensity = yard ? kLightYard : kLightRoom;
}

}  // namespace purr
