// play — the play screen's short message: a pill near the bottom that removes itself after `dur`
// seconds. The black kind (connection troubles) gets a hard black outline so it reads on any sky.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace purr::platform {
class Toast;
}

namespace purr {

class PlayToast : public platform::Component {
  public:
    enum class Type { Normal = 0, Black = 1 };

    platform::Toast* toastTxt = nullptr;  // the pill and its text; none: a sibling
    platform::Toast* outline = nullptr;   // whose outline the kind sets; none: toastTxt
    float dur = 4.0f;

    void Init(Type type, const std::string& text, float duration);

  protected:
    void Awake() override;
};

}  // namespace purr
