// core — the one engine setting the game makes: 60 frames per second, set by the boot scene and
// kept for the rest of the run.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class SystemManager : public platform::Component {
public:
    static constexpr int kFrameRate = 60;

protected:
    void Awake() override;
};

}  // namespace purr
