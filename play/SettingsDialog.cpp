/*
 * Connects the settings panel's slider and two toggles to the components that act on their values.
 * Bind adds those components to the widgets' own objects and routes the widgets' changes to them;
 * Open goes the other way and copies the stored values into the widgets. Bind has to come before
 * Open, which otherwise finds nothing to show.
 */
#include "play/SettingsDialog.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Widget.h"
#include "sound/MusicSlider.h"
#include "sound/SoundPrefs.h"
#include "sound/SoundToggle.h"
#include "storage/SaveKey.h"

namespace purr {

void SettingsDialog::Bind(platform::Slider& slider, platform::Toggle& se, platform::Toggle& voice) {
    musicSlider = &slider.gameObject().AddComponent<MusicSlider>();
    musicSlider->slider = &slider;
    slider.onValueChanged = [m = musicSlider](float) { m->OnChanged(); };

    auto bind = [](platform::Toggle& widget, std::string_view key) {
        auto& control = widget.gameObject().AddComponent<SoundToggle>();
        control.prefKey = std::string(key);
        // OnCheck takes no argument, so isOn has to carry the new state before it is called. The
        // captured reference is to the component, which lives on the widget's own object, and not
        // to a local of this lambda.
        widget.onValueChanged = [&control](bool on) {
            control.isOn = on;
            control.OnCheck();
        };
        return &control;
    };
    seToggle = bind(se, SaveKey::VolSE);
    voiceToggle = bind(voice, SaveKey::VolVoice);
    // Kept for ShowStored, which has to set each widget as well as its control.
    seWidget_ = &se;
    voiceWidget_ = &voice;
}

void SettingsDialog::Open() {
    DialogCommon::Open();
    ShowStored();
}

// The widgets take what is stored, quietly: showing them is not a change by the player.
void SettingsDialog::ShowStored() {
    if (musicSlider && musicSlider->slider) musicSlider->slider->value = SoundPrefs::Music();
    for (auto [control, widget] : {std::pair{seToggle, seWidget_}, std::pair{voiceToggle, voiceWidget_}})
        if (control && widget) {
            // Control and widget are set together, so the next change starts from the same state
            // in both.
            control->isOn = control->StoredIsOn();
            widget->SetIsOn(control->isOn, false);
        }
}

}  // namespace purr
