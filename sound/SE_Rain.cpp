#include "sound/SE_Rain.h"

#include <algorithm>

#include "sound/SoundPrefs.h"

namespace purr {

void SE_Rain::Init() {
    if (!aud) aud = GetComponent<platform::AudioSource>();
    if (!aud || !aud->clip) return;
    aud->volume *= SoundPrefs::SE();
    PlayPass();
}

void SE_Rain::PlayPass() {
    aud->PlayOneShot(aud->clip, 1.0f, "effect");
    // A clip shorter than the overlap would restart every frame; keep a sane minimum.
    Invoke(std::max(aud->clip->Length() - kOverlapSeconds, 0.1), [this] { PlayPass(); });
}

}  // namespace purr
