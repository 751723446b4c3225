// pet — one point of a path laid out in a scene; `next` is where the path goes on.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class GeneralWayPoint : public platform::Component {
  public:
    GeneralWayPoint* next = nullptr;
};

}  // namespace purr
