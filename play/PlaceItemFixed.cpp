/*
 * Adds offsetY to the height the item has at Start.
 */
#include "play/PlaceItemFixed.h"

namespace purr {

void PlaceItemFixed::Start() {
    if (offsetY != 0.0f) transform().SetPosition(transform().Position() + glm::vec3(0.0f, offsetY, 0.0f));
}

}  // namespace purr
