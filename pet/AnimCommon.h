// pet — the thin layer through which the game starts motions on an animation controller.
#pragma once

#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"

namespace purr {

class AnimCommon : public platform::Component {
public:
    platform::Animator* anim = nullptr;  // the body model's controller

    void SetAnim(std::string_view motion);
    void SetAnimSpeed(float speed);
    void ResetAnimSpeed();
    bool CurrentAnimIs(std::string_view motion) const;
    bool IsOffLookIKMotion() const;
    bool Transiting() const;
};

}  // namespace purr
