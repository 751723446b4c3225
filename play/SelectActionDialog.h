// play — the trick menu the trick button opens while the locked pet rests: one row for each trick
// the pet has learned and can do here, highest id first. Rebuilt from storage at every opening.
#pragma once

#include <vector>

#include "core/ListDialog.h"

namespace purr {

class AssetContainer_Play;
class LockOnManager;
class PlaceItemRefs;

class SelectActionDialog : public ListDialog {
  public:
    PlaceItemRefs* placeItemRefs = nullptr;
    LockOnManager* lockOnManager = nullptr;
    AssetContainer_Play* container = nullptr;
    std::vector<int> gotActions;

    // The ids the menu lists for pet `catIndex`, in the menu's order.
    static std::vector<int> ListedActions(int catIndex, const PlaceItemRefs* refs);
    void SetItems() override;
    ListItem* GenerateItem(int index) override;
};

}  // namespace purr
