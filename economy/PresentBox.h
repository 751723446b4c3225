// economy — the present box inviting a tap: every couple of seconds it gives a little hop and a
// wiggle, and the sparkle over its lid twinkles. Game time: it rests under a full-screen advert.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class PresentBox : public platform::Component {
public:
    platform::Transform* body = nullptr;     // the box itself, hopping inside the root
    platform::Transform* sparkle = nullptr;  // over the lid
    float period = 2.2f;                     // seconds between hops
    float hopHeight = 0.035f;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float t_ = 0.0f;
};

}  // namespace purr
