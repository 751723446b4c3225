// play — furniture that stands on a slot; raised by `offsetY` once it stands there, so a model
// built round its middle still sits on the floor.
#pragma once

#include "play/PlaceItem.h"

namespace purr {

class PlaceItemFixed : public PlaceItem {
  public:
    float offsetY = 0.0f;

  protected:
    // Start, not Awake: the stage puts the copy on its slot after it woke.
    void Start() override;
};

}  // namespace purr
