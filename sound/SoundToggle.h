// sound — an on/off switch of the settings screen for "VOL_SE" or "VOL_VOICE". The stored value
// is 1.0 or 0.0, and it counts from the next sound started.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace purr {

class SoundToggle : public platform::Component {
public:
    std::string prefKey;  // the key it switches
    bool isOn = true;     // the toggle's state; the screen mirrors it on its toggle widget

    // Bound to the toggle's changes: stores isOn as 1.0 or 0.0.
    void OnCheck();
    // On unless the stored value is (approximately) 0.
    bool StoredIsOn() const;

protected:
    // Shown: the toggle takes the stored value.
    void OnEnable() override;
};

}  // namespace purr
