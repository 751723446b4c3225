// play — which pet the player looks after now (the locked pet).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace purr {

class LockOnManager : public platform::Component {
public:
    platform::GameObject* lockedCat = nullptr;  // the locked pet's holder
};

}  // namespace purr
