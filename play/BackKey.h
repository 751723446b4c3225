// play — the desktop's Esc (a phone's back button): it closes the topmost open dialog as its own
// close button would; with nothing open it asks before quitting where the scene has a
// QuitDialog. One per scene.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class DialogCommon;

class BackKey : public platform::Component {
  public:
    // What one press does now; also for tests.
    void Back();
    // The open dialog drawn over all others, or null.
    DialogCommon* TopmostDialog() const;

  protected:
    void Update() override;
};

}  // namespace purr
