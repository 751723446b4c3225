// pet — the rotor of a propeller hat: it spins about its own up axis while the pet flies with it.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

namespace platform {
class Transform;
}

class PropellerHat : public platform::Component {
  public:
    platform::Transform* propeller = nullptr;  // the rotor part
    bool flying = false;
    float speed = 1440.0f;  // degrees a second

  protected:
    void Update() override;
};

}  // namespace purr
