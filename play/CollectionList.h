// play — the collection page of the book: for each kind of item how many the player owns, then the
// tricks the pets know, and the grand total with its percentage.
#pragma once

#include "core/ListDialog.h"
#include "platform/render/Texture.h"

namespace purr {

namespace platform {
class Label;
}
class ActionBook;

class CollectionList : public ListDialog {
  public:
    static constexpr int ROW_COUNT = 7;
    platform::TextureRef icon_head, icon_glass, icon_collar, icon_back, icon_voice, icon_place;
    ActionBook* actionBook = nullptr;
    platform::Label* sumRateTxt = nullptr;
    int sum_numerator = 0;
    int sum_total = 0;

    void SetItems() override;
    ListItem* GenerateItem(int index) override;
    void SetSumRate();
};

}  // namespace purr
