/*
 * Passes playback requests from the components to the engine's AudioMixer, which holds the voices;
 * a source itself keeps just settings and flags. Stopping and querying look the mixer up with
 * FindService and take a null result to mean that nothing plays.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioMixer.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    // A source left paused would hold the new voice silent at its start. PlayOneShot does not
    // clear the flag, so its sound waits until the pause ends.
    paused = false;
    engine().Service<AudioMixer>().StartVoice(*this, clip, 1.0f, true, {});
}

void AudioSource::Stop() {
    if (auto* m = engine().FindService<AudioMixer>()) m->StopVoices(*this, false);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale, std::string_view kind) {
    if (!oneShot || !IsActiveAndEnabled()) return;
    engine().Service<AudioMixer>().StartVoice(*this, oneShot, volumeScale, false, kind);
}

bool AudioSource::IsPlaying() const {
    auto* m = engine().FindService<AudioMixer>();
    return !paused && m && m->IsPlaying(*this);
}

double AudioSource::Time() const {
    auto* m = engine().FindService<AudioMixer>();
    return m ? m->MainTime(*this) : 0.0;
}

void AudioSource::OnEnable() {
    // The flag limits this to the first enable; enabling the source again later does not restart
    // the clip.
    if (playOnAwake && !awakePlayed_) {
        awakePlayed_ = true;
        Play();
    }
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioListener::OnEnable() { engine().Service<AudioMixer>().AddListener(*this); }
void AudioListener::OnDisable() {
    if (auto* m = engine().FindService<AudioMixer>()) m->RemoveListener(*this);
}

}  // namespace purr::platform
