// play — the switch that lets the online room be used or not.
#pragma once

#include "platform/scene/Component.h"

namespace purr::platform {
class Toggle;
}

namespace purr {

class OnlineSwitch : public platform::Component {
  public:
    platform::Toggle* checkMark = nullptr;  // none: a sibling

    void Switch();

  protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace purr
