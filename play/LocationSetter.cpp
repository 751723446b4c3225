#include "play/LocationSetter.h"

#include "core/ItemData_Place.h"
#include "core/TransMethod.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "play/LocationBase.h"

namespace purr {

using platform::Prefab;
using platform::Resources;

void LocationSetter::GenerateBase() {
    const auto base = Resources::Load<Prefab>(LocationBasePath(TransMethod::IsInYard()));
    if (!base) return;
    baseHolder = &engine().Instantiate(*base);
    locationBase = baseHolder->GetComponent<LocationBase>();
}

platform::GameObject* LocationSetter::GeneratePlaceItem_Obj(const std::string& path) {
    const auto record = Resources::Load<ItemData_Place>(path);
    if (!record) return nullptr;
    const auto model = Resources::Load<Prefab>(record->prefab);
    if (!model) return nullptr;
    return &engine().Instantiate(*model);
}

}  // namespace purr
