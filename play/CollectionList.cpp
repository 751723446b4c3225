/*
 * Makes the fixed rows of the collection page and adds up their counts into the grand total. Each
 * row works out its own figures in Init, which GenerateItem runs, so SetItems can read them as
 * soon as the row is returned.
 */
#include "play/CollectionList.h"

#include <string>

#include "core/TransMethod.h"
#include "platform/ui/Widget.h"
#include "play/Item_CollectionList.h"

namespace purr {

void CollectionList::SetItems() {
    // Both sums restart here, or refilling the page would add to the old totals.
    sum_numerator = 0;
    sum_total = 0;
    for (int i = 0; i < ROW_COUNT; ++i) {
        auto* row = dynamic_cast<Item_CollectionList*>(GenerateItem(i));
        // A row that could not be made is left out of both sums.
        if (!row) continue;
        sum_numerator += row->numerator;
        sum_total += row->total;
    }
    SetSumRate();
}

ListItem* CollectionList::GenerateItem(int index) {
    ListItem* item = ListDialog::GenerateItem(index);
    if (auto* row = dynamic_cast<Item_CollectionList*>(item)) row->Init(index, this);
    return item;
}

void CollectionList::SetSumRate() {
    if (!sumRateTxt) return;
    sumRateTxt->text = std::to_string(sum_numerator) + "/" + std::to_string(sum_total) + " (" +
                       std::to_string(TransMethod::GetPercent(sum_numerator, sum_total)) + "%)";
}

}  // namespace purr
