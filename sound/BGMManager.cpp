#include "sound/BGMManager.h"

#include "sound/SoundPrefs.h"

namespace purr {

void BGMManager::Start() {
    if (!aud) aud = GetComponent<platform::AudioSource>();
    if (!aud) return;
    aud->volume *= SoundPrefs::Music();
    aud->logKind = "music";
    aud->loop = true;
    if (!aud->IsPlaying()) aud->Play();
}

}  // namespace purr
