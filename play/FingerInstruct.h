// play — the finger that shows where to stroke the pet: it bobs up and down about where it started.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class FingerInstruct : public platform::Component {
  public:
    enum class Dir { Down = 0, Up = 1 };
    Dir dir = Dir::Up;
    float speed = 40.0f;  // reference units a second
    float range = 14.0f;  // reference units above and below the start

  protected:
    void Start() override;
    void Update() override;

  private:
    float startY_ = 0.0f;
};

}  // namespace purr
