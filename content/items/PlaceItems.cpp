// The furniture. Items 0 and 1 furnish a new room and 2 and 3 a new yard (the boot's default
// slots); ball 0 is in both from the start. Each location can get every kind a trick asks for:
// a scratch pole, a bed, a rug and a litter box, and the room a robot cleaner.
#include <memory>

#include "content/items/Items.h"
#include "core/BuyItemData.h"
#include "core/ResData.h"
#include "platform/resources/Resources.h"

namespace purr {

namespace {
using Loc = ItemData_Place::Location;
}

const std::vector<PlaceItemEntry>& PlaceItemEntries() {
    // Things pets walk onto or into are not baked; walls and bulky pieces are, so paths go round them.
    static const std::vector<PlaceItemEntry> entries = {
        {0, true, "LitterBox", Loc::Indoor, false, "LitterBox", false},
        {1, true, "CatBed", Loc::Indoor, false, "Bed", true},
        {2, true, "ScratchPole", Loc::Common, true, "ScratchPole", false},
        {3, true, "CardboardBox", Loc::Common, false, "Untagged", true},
        {4, true, "Rug_Round", Loc::Indoor, false, "Rug", true},
        {5, true, "Cushion", Loc::Common, false, "Bed", true},
        {6, true, "DogHouse", Loc::Outdoor, true, "Untagged", true},
        {7, true, "CatTower", Loc::Indoor, true, "ScratchPole", false},
        {8, true, "Rug_Square", Loc::Common, false, "Rug", true},
        {9, true, "LitterBox_Hooded", Loc::Indoor, false, "LitterBox", false},
        {10, true, "Bed_Basket", Loc::Indoor, false, "Bed", true},
        {11, true, "CardboardBox_Stack", Loc::Common, false, "Untagged", true},
        {12, true, "SandPit", Loc::Outdoor, false, "LitterBox", false},
        {13, true, "Bench", Loc::Outdoor, true, "Untagged", false},
        {14, true, "Sofa", Loc::Indoor, true, "Untagged", false},
        {15, true, "Fountain", Loc::Outdoor, true, "Untagged", false},
        {16, true, "Tent", Loc::Outdoor, true, "Untagged", true},
        {17, true, "ScratchPole_Tall", Loc::Common, true, "ScratchPole", false},
        {18, true, "FishTank", Loc::Indoor, true, "Untagged", false},
        {0, false, "Ball", Loc::Common, false, "Ball", false},
        {1, false, "Drone", Loc::Common, false, "Drone", false},
        {2, false, "BeachBall", Loc::Outdoor, false, "Ball", false},
        {3, false, "Roomba", Loc::Indoor, false, "Roomba", false},
    };
    return entries;
}

void RegisterPlaceItemRecords() {
    for (const PlaceItemEntry& e : PlaceItemEntries()) {
        auto record = std::make_shared<ItemData_Place>();
        record->name = e.name;
        record->price = e.fixed ? BuyItemData::prices_fixedItems.at(static_cast<size_t>(e.id))
                                : BuyItemData::prices_unfixedItems.at(static_cast<size_t>(e.id));
        record->sprite = "ItemIcons/PlaceItems/" + e.name;
        record->prefab = "PlaceItems/" + e.name;
        record->location = e.location;
        record->forBake = e.forBake;
        const std::string path =
            (e.fixed ? ResData::path_placeItemFixed : ResData::path_placeItemUnfixed) + std::to_string(e.id);
        platform::Resources::Register<ItemData_Place>(path, record);
        platform::Resources::Register<ItemData>(path, record);
    }
}

void RegisterItemRecords() {
    RegisterPlaceItemRecords();
    RegisterVoiceRecords();
}

}  // namespace purr
