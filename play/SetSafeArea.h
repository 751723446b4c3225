// play — keeps the play screen's controls clear of notches: on iOS the panel is stretched over the
// device's safe area (elsewhere the whole screen is safe).
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/UiLayout.h"

namespace purr {

class SetSafeArea : public platform::Component {
  public:
    // The safe area in screen points, y down, and the screen it lies on.
    struct Area {
        glm::vec2 position{0.0f};
        glm::vec2 size{platform::kCanvasWidth, platform::kCanvasHeight};
        friend bool operator==(const Area&, const Area&) = default;
    };
    glm::vec2 screenSize{platform::kCanvasWidth, platform::kCanvasHeight};

    // Stretches the panel over `area` unless it is the one applied last.
    void ApplySafeArea(const Area& area);

  protected:
    void Start() override;

  private:
    Area lastSafeArea_;
    bool applied_ = false;
};

}  // namespace purr
