/*
 * Spawns the yard or room and checks the stored furniture before it is placed. The two Checked
 * functions read the current location's save, leave out entries that name an unknown or unowned
 * item and log them, so their callers get ids that can be used directly. GeneratePlaceItem_Obj
 * goes from a record path to the record, then to the model it names.
 */
#include "play/LocationSetter.h"

#include "core/ItemData_Place.h"
#include "core/TransData.h"
#include "platform/diag/Log.h"
#include "platform/storage/Stores.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "core/TransMethod.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "play/ItemSlotHolder.h"
#include "play/LocationBase.h"

namespace purr {

using platform::Prefab;
using platform::Resources;

// If the prefab does not load, both members keep their earlier values, which are null on the first
// call.
void LocationSetter::GenerateBase() {
    const auto base = Resources::Load<Prefab>(LocationBasePath(TransMethod::IsInYard()));
    if (!base) return;
    baseHolder = &engine().Instantiate(*base);
    locationBase = baseHolder->GetComponent<LocationBase>();
}

// An empty list counts as id -1 and a missing rotation as 0, so a stored [5] gives {5, 0} when
// item 5 exists and is owned.
std::pair<int, int> LocationSetter::CheckedFixedSlot(int slot) {
    const std::vector<int> content = SaveMethod::GetFixedSlotContent(slot);
    const int id = content.empty() ? -1 : content[0];
    const int rot = content.size() > 1 ? content[1] : 0;
    // An empty slot is normal, so it returns before the range test below, which would log it.
    if (id == -1) return {-1, 0};
    const std::string where = SaveMethod::GetAssignFileName() + " Slot" + std::to_string(slot);
    if (id < 0 || id >= TransData::COUNT_ITEM_FIXED) {
        platform::LogLine("stage", where + " names fixed item " + std::to_string(id) + ", which does not exist; left empty");
        return {-1, 0};
    }
    // Ownership is asked after the range test, so HaveThis_Fixed gets only ids that exist.
    if (!SaveMethod::HaveThis_Fixed(id)) {
        platform::LogLine("stage", where + " names fixed item " + std::to_string(id) + ", which is not owned; left empty");
        return {-1, 0};
    }
    return {id, rot};
}

std::vector<int> LocationSetter::CheckedUnfixedList() {
    const std::string file = SaveMethod::GetAssignFileName();
    for (const auto& [key, value] : platform::Stores::Current().AllKeys(file)) {
        // Passes over keys without the slot prefix and the bare prefix itself, so `number` is
        // never empty.
        if (key.rfind(SaveKey::slot, 0) != 0 || key.size() == SaveKey::slot.size()) continue;
        const std::string number = key.substr(SaveKey::slot.size());
        // The digit and length tests must come before stoi, which would throw on text without
        // digits or on a huge number. "15" is known; "16" and "007" are logged.
        const bool known = number.find_first_not_of("0123456789") == std::string::npos && number.size() <= 2 &&
                           std::stoi(number) < ItemSlotHolder::kSlotCount;
        if (!known) platform::LogLine("stage", file + " holds " + key + ", a slot that does not exist; ignored");
    }
    std::vector<int> out;
    // Items that pass keep their stored order, and an id stored twice comes out twice.
    for (int id : SaveMethod::GetAssignedUnfixedList()) {
        if (id < 0 || id >= TransData::COUNT_ITEM_UNFIXED) {
            platform::LogLine("stage", file + " Unfixed names item " + std::to_string(id) + ", which does not exist; left out");
            continue;
        }
        if (!SaveMethod::HaveThis_Unfixed(id)) {
            platform::LogLine("stage", file + " Unfixed names item " + std::to_string(id) + ", which is not owned; left out");
            continue;
        }
        out.push_back(id);
    }
    return out;
}

platform::GameObject* LocationSetter::GeneratePlaceItem_Obj(const std::string& path) {
    const auto record = Resources::Load<ItemData_Place>(path);
    if (!record) return nullptr;
    const auto model = Resources::Load<Prefab>(record->prefab);
    if (!model) return nullptr;
    return &engine().Instantiate(*model);
}

}  // namespace purr
