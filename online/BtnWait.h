// online — a cooldown on a button: after use it takes no touch until its picture has filled up
// again. Shown again, it is ready at once.
#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Widget.h"

namespace purr {

class BtnWait : public platform::Component {
public:
    float waitTime = 3.0f;
    platform::Button* btn = nullptr;
    platform::Image* img = nullptr;  // filled round as the wait passes

    void StartWait();
    bool Waiting() const { return waiting_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool waiting_ = false;
    float elapsed_ = 0.0f;
};

}  // namespace purr
