// online — the places of the room's stage where the drawn play objects stand: circle slots for
// the small toys, big slots for the houses, rectangle slots for the long things.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace purr {

class SlotOnline : public platform::Component {
public:
    enum class Type { Circle = 0, Big = 1, Rectangle = 2 };
    Type type = Type::Circle;
};

class SlotHolderOnline : public platform::Component {
public:
    // Each list in slot order; the draw numbers the slots by these orders.
    std::vector<platform::Transform*> slots_circle;
    std::vector<platform::Transform*> slots_big;
    std::vector<platform::Transform*> slots_rect;
};

}  // namespace purr
