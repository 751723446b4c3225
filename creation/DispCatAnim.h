// creation — the display pet's idle: every 5 to 7 s it picks at something, calls out or washes.
#pragma once

#include "pet/CatAnim.h"
#include "platform/scene/Component.h"

namespace purr {

class DispCatAnim : public platform::Component {
public:
    CatAnim* catAnim = nullptr;
    float passedTime = 0;
    float transitionSpan = 5.0f;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace purr
