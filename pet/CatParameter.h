// pet — one pet's gauges, experience and level in the play scene.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class CatParameter : public platform::Component {
public:
    int catIndex = 0;
};

}  // namespace purr
