// play — the spawned yard or room: where its static, walkable things hang, its ceiling and slots.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace purr {

class ItemSlotHolder;

class LocationBase : public platform::Component {
  public:
    platform::GameObject* bakeObjHolder = nullptr;  // everything under it shapes the walkable surface
    platform::GameObject* ceiling = nullptr;        // the room's; none in the yard
    ItemSlotHolder* itemSlotHolder = nullptr;

    // Builds the walkable surface from the colliders under `bakeObjHolder`.
    bool Bake();
};

}  // namespace purr
