// pet — a pet's private waypoint (tag "Waypoint"): where its walks and walking tricks lead.
#pragma once

#include <cstdint>

#include "platform/scene/Component.h"

namespace purr {

class Waypoint : public platform::Component {
  public:
    std::uint64_t id = 0;  // the object's instance number, taken at start

  protected:
    void Start() override;
};

}  // namespace purr
