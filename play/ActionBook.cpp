/*
 * Merges the tricks learned by the saved pets into one ascending id list, then makes a row for
 * every trick id, learned or not. The label carries the learned state through to the row: one
 * equal to NOT_LEARNED_LABEL gets no icon.
 */
#include "play/ActionBook.h"

#include <algorithm>

#include "core/ActionData.h"
#include "core/TransMethod.h"
#include "play/ActionBookItem.h"
#include "play/AssetContainer_Play.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

std::vector<int> ActionBook::GetActionSum() {
    std::vector<bool> seen(ActionData::ALL_ACTION_COUNT, false);
    int found = 0;
    const int last = SaveMethod::GetLastCatIndex();
    // The bound is inclusive, and the scan ends early once every valid id is found, as further
    // pets could add nothing.
    for (int i = 0; i <= last && found < ActionData::ALL_ACTION_COUNT; ++i)
        for (int id : SaveMethodCat::GetActions(i))
            if (id >= 0 && id < ActionData::ALL_ACTION_COUNT && !seen[static_cast<size_t>(id)]) {
                seen[static_cast<size_t>(id)] = true;
                ++found;
            }
    std::vector<int> out;
    for (int id = 0; id < ActionData::ALL_ACTION_COUNT; ++id)
        if (seen[static_cast<size_t>(id)]) out.push_back(id);
    return out;
}

std::string ActionBook::GetLabel(const std::vector<int>& sumList, int id) {
    if (std::find(sumList.begin(), sumList.end(), id) == sumList.end()) return NOT_LEARNED_LABEL;
    ++count_learned;
    return TransMethod::GetActionName<ActionData>(id);
}

void ActionBook::SetItems() {
    // GetLabel adds one per learned trick, so without this reset a second fill would count on top
    // of the first.
    count_learned = 0;
    const std::vector<int> sum = GetActionSum();
    for (int id = 0; id < ActionData::ALL_ACTION_COUNT; ++id) GenerateItem(id, GetLabel(sum, id));
}

void ActionBook::GenerateItem(int index, const std::string& label) {
    auto* row = dynamic_cast<ActionBookItem*>(ListDialog::GenerateItem(index));
    if (!row) return;
    platform::TextureRef sprite;
    // An icon list shorter than the trick list leaves the sprite empty; the row still gets its
    // name.
    if (container && index < static_cast<int>(container->actionIcons.size()))
        sprite = container->actionIcons[static_cast<size_t>(index)];
    row->Initialize(index, label, label == NOT_LEARNED_LABEL ? nullptr : sprite);
}

}  // namespace purr
