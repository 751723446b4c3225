// online — a pot of paint of the room's stage: an avatar that walks into it takes its colour,
// water (Wash) takes the colour off. The pot's collider carries the tag "Penki".
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class Penki : public platform::Component {
public:
    enum class Type { Wash = 0, Red, Blue, Green, Purple, Orange, SkyBlue, YellowGreen, Pink, Yellow };
    static constexpr const char* kTag = "Penki";
    Type type = Type::Red;
};

// The yellow pot stands only in rooms whose trampoline took one of the first two circle slots,
// so yellow is a rarer find than the other colours.
class PenkiYellowSet : public platform::Component {
protected:
    void Start() override;
};

}  // namespace purr
