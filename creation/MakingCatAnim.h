// creation — the preview calls out now and then, so the player hears the pet being made.
#pragma once

#include "pet/CatAnim.h"
#include "platform/scene/Component.h"

namespace purr {

class MakingCatAnim : public platform::Component {
public:
    static constexpr float kCryInterval = 5.0f;
    CatAnim* catAnim = nullptr;
    float passedTime = 0;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace purr
