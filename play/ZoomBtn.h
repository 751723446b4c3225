// play — the button that opens and closes the pet camera's zoom stick.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Value.h"

namespace purr {

namespace platform {
class Button;
}

class ZoomBtn : public platform::Component {
  public:
    platform::GameObject* zoomStick = nullptr;
    platform::GameObject* zoomIcon = nullptr;
    platform::GameObject* closeIcon = nullptr;
    platform::Button* button = nullptr;
    platform::Color closeColor{0.31f, 0.2f, 0.18f, 0.85f};

    void OnClick();

  protected:
    void Start() override;

  private:
    platform::Color startColor_{};
};

}  // namespace purr
