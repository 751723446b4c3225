// play — the placed furniture and toys by kind, for the tricks and strolls that look for them.
// Lists may stay empty; readers check their size.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace purr {

class PlaceItemRefs : public platform::Component {
  public:
    std::vector<platform::GameObject*> scratchPoles;  // "ScratchPole"
    std::vector<platform::GameObject*> beds;          // "Bed"
    std::vector<platform::GameObject*> litterBoxes;   // "LitterBox"
    std::vector<platform::GameObject*> rugs;          // "Rug"
    std::vector<platform::GameObject*> balls;         // "Ball"
    std::vector<platform::GameObject*> roombas;       // "Roomba"
    std::vector<platform::GameObject*> drones;        // "Drone"
    // Anything placed with a StrollItem, whatever its tag.
    std::vector<platform::GameObject*> specificStrollTargets;

    // Files the object under its tag and, when it has a stroll area, as a stroll target too.
    // Returns whether it went into any list.
    bool AddRef(platform::GameObject& obj);
};

}  // namespace purr
