// content/items — the authored item records: the furniture and the voices, registered with
// Resources under the paths the game loads them by.
#pragma once

#include <string>
#include <vector>

#include "core/ItemData_Place.h"

namespace purr {

// What the template of a piece of furniture must carry for the pets to use it: the tag its
// placed object is registered by and whether it has a stroll area.
struct PlaceItemEntry {
    int id;
    bool fixed;
    std::string name;  // template name; the placed copy is name + "(Clone)"
    ItemData_Place::Location location;
    bool forBake;
    std::string tag;  // "Untagged" for items visited only by strolls
    bool strollItem;  // pets walk into its stroll area
};

// Fixed items 0..18, then unfixed items 0..3.
const std::vector<PlaceItemEntry>& PlaceItemEntries();

// Registers every item record; safe to call again.
void RegisterItemRecords();
void RegisterPlaceItemRecords();
void RegisterVoiceRecords();

}  // namespace purr
