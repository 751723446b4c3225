// play — the button to the mission courses: usable only while the locked pet's mission gauge is
// full, and then the gauge gives way to the bare button.
#pragma once

#include "platform/scene/Component.h"

namespace purr::platform {
class Button;
class Widget;
}  // namespace purr::platform

namespace purr {

class MissionButton : public platform::Component {
  public:
    platform::Button* btn = nullptr;  // none: a sibling
    // The gauge: an image filled to the share, or the care panel's mission slider.
    platform::Widget* fill = nullptr;
    platform::Widget* background = nullptr;

    static bool IsFull(float gauge);

  protected:
    void Awake() override;
    void Update() override;

  private:
    float Gauge() const;
};

}  // namespace purr
