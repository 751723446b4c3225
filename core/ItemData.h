// core — what every shop and furniture item has: a name, a price, its picture and its model.
//
// Records are authored content (content/items), registered with Resources under their paths and
// loaded by path. Pictures, models and sounds are named by their own resource paths, so a record
// exists before the art behind it does.
#pragma once

#include <string>

namespace purr {

struct ItemData {
    virtual ~ItemData() = default;

    std::string name;    // the record's own name, also the model's template name ("DogHouse")
    int price = 0;       // in coin units; the shop takes its prices from BuyItemData
    std::string sprite;  // resource path of the item's picture
    std::string prefab;  // resource path of the item's model template; empty for voices
};

}  // namespace purr
