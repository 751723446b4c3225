// play — a row of the collection page: a kind of item (by its icon, or the word for tricks) with
// how many of it the player owns out of how many there are.
#pragma once

#include <string>

#include "core/ListItem.h"
#include "platform/render/Texture.h"

namespace purr {

namespace platform {
class Label;
}
class CollectionList;

class Item_CollectionList : public ListItem {
  public:
    platform::Label* itemName = nullptr;
    platform::Label* rateTxt = nullptr;
    platform::Label* percentTxt = nullptr;
    platform::Image* itemIcon = nullptr;
    CollectionList* list = nullptr;
    int numerator = 0;
    int total = 0;

    void Init(int rowId, CollectionList* owner);
    void SetParam();
    void SetHat();
    void SetGlass();
    void SetCollar();
    void SetBack();
    void SetVoice();
    void SetPlaceItem();
    void SetIcon(platform::TextureRef sprite);
    void SetItemName(const std::string& name);
};

}  // namespace purr
