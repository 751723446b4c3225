// play — the sixteen anchors of a location where fixed furniture stands, slot 0 first.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace purr {

class ItemSlotHolder : public platform::Component {
  public:
    static constexpr int kSlotCount = 16;
    std::vector<platform::Transform*> slots;
};

}  // namespace purr
