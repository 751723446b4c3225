// pet — a decorative box that takes a random opaque colour when it starts.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class StackBox : public platform::Component {
  protected:
    void Start() override;
};

}  // namespace purr
