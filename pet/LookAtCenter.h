// pet — a decoration that turns to face the middle of the stage when it appears.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class LookAtCenter : public platform::Component {
  protected:
    void Start() override;
};

}  // namespace purr
