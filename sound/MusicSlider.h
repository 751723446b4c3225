// sound — the music volume slider of the settings screen. It changes the setting only while the
// play scene's music lives (the settings screen is part of the play scene).
#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Widget.h"

namespace purr {

class MusicSlider : public platform::Component {
public:
    platform::Slider* slider = nullptr;

    // Bound to the slider's changes.
    void OnChanged();

protected:
    // Shown: the slider takes the stored "VOL_MUSIC".
    void OnEnable() override;
};

}  // namespace purr
