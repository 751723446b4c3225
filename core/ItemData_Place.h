// core — a piece of furniture: fixed items stand on the numbered slots of the yard and the room,
// unfixed ones are shown or hidden as a whole.
#pragma once

#include "core/ItemData.h"

namespace purr {

struct ItemData_Place : ItemData {
    enum class Location { Common = 0, Indoor = 1, Outdoor = 2 };

    Location location = Location::Common;  // where it may stand
    // Joins the location's static objects, so the walkable surface is baked around (or onto) it.
    bool forBake = false;
};

}  // namespace purr
