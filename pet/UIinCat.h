// pet — the display over a pet's head: its name and sex sign, held over the head by the camera.
#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Widget.h"

namespace purr {

namespace platform {
class Camera;
}

class UIinCat : public platform::Component {
public:
    platform::Camera* playerCamera = nullptr;
    platform::Camera* catCamera = nullptr;
    platform::Label* nameTxt = nullptr;

    // Shows the pet's stored name, in its name colour, with a blue ♂ or a pink ♀.
    void ShowName(int catIndex);
};

}  // namespace purr
