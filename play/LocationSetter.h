// play — puts a location and its furniture together; the play stage and the furnishing editor
// each fill in the steps their own way.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace purr {

class LocationBase;

class LocationSetter : public platform::Component {
  public:
    platform::GameObject* baseHolder = nullptr;  // the spawned "LocationBase/..." object
    LocationBase* locationBase = nullptr;

    // "LocationBase/Yard" or "LocationBase/Room" by the stored location.
    virtual void GenerateBase();
    virtual void SetPlaceItems_Fixed() {}
    virtual void SetPlaceItems_Unfixed() {}
    virtual platform::GameObject* GeneratePlaceItem_Fixed(int /*slot*/, int /*id*/, int /*rot*/) {
        return nullptr;
    }
    virtual platform::GameObject* GeneratePlaceItem_Unfixed(int /*id*/) { return nullptr; }

    // Spawns the template of the place item record at `path` where the template puts it;
    // nothing for a missing record or model.
    platform::GameObject* GeneratePlaceItem_Obj(const std::string& path);

    // Slot `slot` of the current location as stored, [id, rot]; id -1 for an empty slot and for one
    // naming an item that does not exist or is not owned (one log line each).
    static std::pair<int, int> CheckedFixedSlot(int slot);
    // The unfixed items stored for the current location, less any that do not exist or are not
    // owned (one log line each); a stored key of a slot past the sixteen is logged too.
    static std::vector<int> CheckedUnfixedList();

    static std::string LocationBasePath(bool yard) {
        return yard ? "LocationBase/Yard" : "LocationBase/Room";
    }
};

}  // namespace purr
