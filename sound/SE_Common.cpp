/*
 * Plays clips as one-shots on one shared source, which Aud finds or creates on demand, so Exe and
 * ExeVoice need no earlier Awake.
 */
#include "sound/SE_Common.h"

#include "platform/scene/GameObject.h"
#include "sound/SoundPrefs.h"

namespace purr {

void SE_Common::Awake() { Aud(); }

platform::AudioSource& SE_Common::Aud() {
    if (!aud) aud = GetComponent<platform::AudioSource>();
    if (!aud) aud = &gameObject().AddComponent<platform::AudioSource>();
    return *aud;
}

void SE_Common::Exe(float vol, const platform::AudioClipRef& clip) {
    platform::AudioSource& s = Aud();
    // The product sits on the source, so the one-shot's own factor stays 1.
    s.volume = SoundPrefs::SE() * vol;
    s.PlayOneShot(clip, 1.0f, "effect");
}

void SE_Common::ExeVoice(float vol, const platform::AudioClipRef& clip) {
    platform::AudioSource& s = Aud();
    s.volume = SoundPrefs::Voice() * vol;
    s.PlayOneShot(clip, 1.0f, "voice");
}

}  // namespace purr
