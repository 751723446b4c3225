// economy — a row of the furniture editor's item dialog: the item's picture, green when it is
// already placed in this location.
#pragma once

#include "core/ListItem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Widget.h"

namespace purr {

class ItemBtn_LocationEdit : public ListItem {
public:
    enum class Type { Fixed = 0, Unfixed = 1 };

    Type type = Type::Fixed;
    platform::Image* icon = nullptr;
    platform::Label* nameTxt = nullptr;
};

}  // namespace purr
