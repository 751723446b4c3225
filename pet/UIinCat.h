// pet — the display over a pet's head (its name and gauges), turned to whichever camera is live.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

namespace platform {
class Camera;
}

class UIinCat : public platform::Component {
public:
    platform::Camera* playerCamera = nullptr;
    platform::Camera* catCamera = nullptr;
};

}  // namespace purr
