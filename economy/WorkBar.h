// economy — the bar that fills while the pet works.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

namespace platform {
class Slider;
}

class WorkBar : public platform::Component {
public:
    platform::Slider* slider = nullptr;  // 0 .. 1
    float dur = 1.0f;

    void Show(float duration);
    void Hide();

protected:
    void Update() override;

private:
    float elapsed_ = 0.0f;
};

}  // namespace purr
