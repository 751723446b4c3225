#include "sound/MusicSlider.h"

#include "sound/MusicPlayScene.h"
#include "sound/SoundPrefs.h"
#include "storage/SaveKey.h"

namespace purr {

void MusicSlider::OnEnable() {
    // Set quietly: showing the slider is not a change by the player.
    if (slider) slider->value = SoundPrefs::Music();
}

void MusicSlider::OnChanged() {
    if (!slider) return;
    MusicPlayScene* music = MusicPlayScene::script.Get();
    if (!music) return;
    SoundPrefs::Set(SaveKey::VolMusic, slider->value);
    music->SetVol(slider->value);
}

}  // namespace purr
