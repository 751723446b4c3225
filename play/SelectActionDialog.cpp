/*
 * Builds the trick rows for the locked pet from its stored action ids. SetItems finds the pet
 * through the lock-on manager, ListedActions sorts the ids and filters them by the furniture
 * present and by what the pet wears, and GenerateItem makes a row for each id left and fills in
 * its name and icon. The trick id itself travels as the row index, so a row stands for a trick and
 * not for a position in the list.
 */
#include "play/SelectActionDialog.h"

#include <algorithm>
#include <functional>

#include "core/ActionData.h"
#include "core/TransMethod.h"
#include "pet/CatParameter.h"
#include "play/ActionItemBtn.h"
#include "play/AssetContainer_Play.h"
#include "play/LockOnManager.h"
#include "play/PlaceItemRefs.h"
#include "storage/SaveMethodCat.h"

namespace purr {

std::vector<int> SelectActionDialog::ListedActions(int catIndex, const PlaceItemRefs* refs) {
    std::vector<int> ids = SaveMethodCat::GetActions(catIndex);
    // Sorting comes first because std::unique only drops equal neighbours: stored 3, 7, 3 becomes
    // 7, 3, 3 and then 7, 3.
    std::sort(ids.begin(), ids.end(), std::greater<int>());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // Null refs and an empty list both count as no such furniture, so without refs the four
    // furniture tricks are left out.
    auto none = [](const std::vector<platform::GameObject*>* list) { return !list || list->empty(); };
    std::vector<int> out;
    for (int id : ids) {
        if (id < 0 || id >= ActionData::ALL_ACTION_COUNT) continue;
        // Inside this switch, continue drops the id and moves the loop on, while break keeps it
        // and falls through to push_back.
        switch (id) {
            case ActionData::Scratch:
                if (none(refs ? &refs->scratchPoles : nullptr)) continue;
                break;
            case ActionData::Bed:
                if (none(refs ? &refs->beds : nullptr)) continue;
                break;
            case ActionData::DO_NOT_DISTURB:
                if (none(refs ? &refs->rugs : nullptr)) continue;
                break;
            case ActionData::Roomba:
                if (none(refs ? &refs->roombas : nullptr)) continue;
                break;
            case ActionData::Nekopter:
                if (TransMethod::NotWearPropellerHat(catIndex)) continue;
                break;
            case ActionData::WingFly:
                if (TransMethod::NotWearWing(catIndex)) continue;
                break;
            case ActionData::Litter: continue;
            default: break;
        }
        out.push_back(id);
    }
    return out;
}

void SelectActionDialog::SetItems() {
    platform::GameObject* pet = lockOnManager ? lockOnManager->lockedCat : nullptr;
    if (!pet) return;
    const auto* parameter = pet->GetComponent<CatParameter>();
    // A locked pet without a CatParameter is treated as pet 0.
    const int index = parameter ? parameter->catIndex : 0;
    // The raw stored list, neither sorted nor filtered, so it may hold ids that get no row.
    gotActions = SaveMethodCat::GetActions(index);
    for (int id : ListedActions(index, placeItemRefs)) GenerateItem(id);
}

ListItem* SelectActionDialog::GenerateItem(int index) {
    ListItem* item = ListDialog::GenerateItem(index);
    if (auto* row = dynamic_cast<ActionItemBtn*>(item)) {
        row->lockOnManagerScript = lockOnManager;
        platform::TextureRef sprite;
        // An id beyond the icon list leaves the sprite empty, and the row is still set up with its
        // name.
        if (container && index < static_cast<int>(container->actionIcons.size()))
            sprite = container->actionIcons[static_cast<size_t>(index)];
        row->Initialize(index, TransMethod::GetActionName<ActionData>(index), sprite);
    }
    return item;
}

}  // namespace purr
