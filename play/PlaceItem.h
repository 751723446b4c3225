// play — what every piece of furniture carries: the part of it a pet acts on.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace purr {

class PlaceItem : public platform::Component {
  public:
    platform::GameObject* content = nullptr;  // the surface a pet scratches; the item itself when unset
};

}  // namespace purr
