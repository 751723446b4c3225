// online — a pot of paint of the room's stage: an avatar that walks into it takes its colour,
// water (Wash) takes the colour off.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class Penki : public platform::Component {
public:
    enum class Type { Wash = 0, Red, Blue, Green, Purple, Orange, SkyBlue, YellowGreen, Pink, Yellow };
    Type type = Type::Red;
};

}  // namespace purr
