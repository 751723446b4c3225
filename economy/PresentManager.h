// economy — the present box on the stage and its dialog. For now touching the box only notes
// that the dialog would open; the daily present and its rewards come later.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class PresentManager : public platform::Component {
  public:
    void OpenPresentDialog();
};

}  // namespace purr
