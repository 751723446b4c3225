/*
 * Keeps a single music object alive across scenes, with its volume tied to the setting and its
 * playback to the time scale.
 */
#include "sound/MusicPlayScene.h"

#include "platform/scene/Engine.h"
#include "sound/BGMManager.h"
#include "sound/SoundPrefs.h"

namespace purr {

void MusicPlayScene::Start() {
    if (script && script.Get() != this) {
        engine().Destroy(&gameObject());
        return;
    }
    script = this;
    engine().Scenes().DontDestroyOnLoad(gameObject());
    if (!aud) aud = GetComponent<platform::AudioSource>();
    if (!aud) return;
    // Kept so that SetVol multiplies the authored value afresh: at 0.8, setting 0.5 gives 0.4 and
    // setting 1 gives 0.8 again.
    vol_clip = aud->volume;
    aud->volume = vol_clip * SoundPrefs::Music();
    aud->logKind = "music";
    aud->loop = true;
    if (!aud->IsPlaying()) aud->Play();
}

void MusicPlayScene::Update() { FollowTimeScale(aud, engine().Time().timeScale, heldByTime_); }

void MusicPlayScene::SetVol(float settingValue) {
    if (aud) aud->volume = vol_clip * settingValue;
}

}  // namespace purr
