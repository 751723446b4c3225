// online — a door or a stair of the stage: a trigger zone (tagged "ActAura") whose button takes
// the pet to `destination`, through the door or up or down the stair.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace purr {

class ActAura_Online : public platform::Component {
public:
    enum class Type { Move = 0, Stair = 1 };
    static constexpr const char* kTag = "ActAura";
    platform::Transform* destination = nullptr;
    Type type = Type::Move;
};

}  // namespace purr
