// play — the settings panel, opened from the menu: the music volume slider and the switches for
// the sound effects and the pets' voices. Each control keeps its own setting (MusicSlider,
// SoundToggle); the panel only shows them as stored each time it opens.
#pragma once

#include "core/DialogCommon.h"

namespace purr {

namespace platform {
class Slider;
class Toggle;
}  // namespace platform
class MusicSlider;
class SoundToggle;

class SettingsDialog : public DialogCommon {
  public:
    MusicSlider* musicSlider = nullptr;
    SoundToggle* seToggle = nullptr;
    SoundToggle* voiceToggle = nullptr;

    // Wires a slider and two toggle widgets to the controls above (on the widgets' own objects).
    void Bind(platform::Slider& slider, platform::Toggle& se, platform::Toggle& voice);
    void Open() override;

  private:
    platform::Toggle* seWidget_ = nullptr;
    platform::Toggle* voiceWidget_ = nullptr;
    void ShowStored();
};

}  // namespace purr
