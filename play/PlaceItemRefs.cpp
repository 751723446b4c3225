/*
 * Sorts placed objects into lists of plain pointers for others to search; adding an object twice
 * lists it twice.
 */
#include "play/PlaceItemRefs.h"

#include <string_view>
#include <utility>

#include "play/StrollItem.h"

namespace purr {

bool PlaceItemRefs::AddRef(platform::GameObject& obj) {
    const std::pair<std::string_view, std::vector<platform::GameObject*>*> byTag[] = {
        {"Rug", &rugs},
        {"LitterBox", &litterBoxes},
        {"ScratchPole", &scratchPoles},
        {"Ball", &balls},
        {"Bed", &beds},
        {"Roomba", &roombas},
        {"Drone", &drones},
    };
    bool filed = false;
    for (auto& [tag, list] : byTag) {
        if (obj.CompareTag(tag)) {
            list->push_back(&obj);
            filed = true;
            break;
        }
    }
    // Apart from the tag search, so a "Bed" with a StrollItem lands in two lists, and one without
    // a known tag still counts as filed.
    if (obj.GetComponent<StrollItem>()) {
        specificStrollTargets.push_back(&obj);
        filed = true;
    }
    return filed;
}

}  // namespace purr
