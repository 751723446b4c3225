// economy — "+ 40" rising over the screen when a job has paid, gone after two seconds.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

namespace platform {
class Label;
}

class WorkCoinTxt : public platform::Component {
public:
    static constexpr float SHOW_DURATION = 2.0f;

    platform::Label* text = nullptr;
    platform::Label* rt = nullptr;  // whose place moves: the label itself
    float originalPosY = 0.0f;
    bool initted = false;
    float upSpeed = 60.0f;  // reference units a second

    void Show(int amount);  // coin units

protected:
    void Update() override;

private:
    float shownFor_ = 0.0f;
    bool rising_ = false;
};

}  // namespace purr
