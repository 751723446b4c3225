// play — furniture the pets stroll to: a box, a bed, the dog house. `strollSpace` is an oriented
// box (an empty object) whose local x and z scale are the width and depth of where they may stop.
#pragma once

#include <glm/glm.hpp>

#include "play/PlaceItemFixed.h"

namespace purr {

class StrollItem : public PlaceItemFixed {
  public:
    platform::Transform* strollSpace = nullptr;

    // A uniform point of the area, on its own plane; the item's position without an area.
    glm::vec3 GetTargetPosForItemStroll() const;
};

}  // namespace purr
