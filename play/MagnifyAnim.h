// play — a panel that pops in: each time it shows, it grows from nothing to full size in `duration`.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class MagnifyAnim : public platform::Component {
  public:
    float duration = 0.15f;

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    float elapsed_ = 0.0f;
    float scale_ = 1.0f;
};

}  // namespace purr
