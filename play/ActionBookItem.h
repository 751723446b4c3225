// play — a page entry of the trick book: the trick's icon and name (or "?"), the fast badge and a
// cat or dog badge for the tricks only one kind learns.
#pragma once

#include <string>

#include "core/ListItem.h"
#include "platform/render/Texture.h"

namespace purr {

namespace platform {
class GameObject;
class Image;
class Label;
}  // namespace platform

class ActionBookItem : public ListItem {
  public:
    platform::Label* nameTxt = nullptr;
    platform::Image* icon = nullptr;
    platform::GameObject* fastIcon = nullptr;
    platform::Image* speciesSign = nullptr;  // shows its own picture (the cat) unless the dog's is set
    platform::TextureRef sign_dog;
    platform::TextureRef sign_cat;

    void Initialize(int actionId, const std::string& dispName, platform::TextureRef sprite);
    void SetSign();
};

}  // namespace purr
