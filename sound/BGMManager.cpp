/*
 * Starts a scene's looping music once at a scaled volume, then lets FollowTimeScale pause or
 * resume it on each Update.
 */
#include "sound/BGMManager.h"

#include "platform/scene/Engine.h"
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

void BGMManager::Update() { FollowTimeScale(aud, engine().Time().timeScale, heldByTime_); }

void FollowTimeScale(platform::AudioSource* aud, float timeScale, bool& held) {
    if (!aud) return;
    // A source already paused by something else leaves `held` false, so the resume branch below
    // will not start it.
    if (timeScale <= 0.0f && !held && !aud->IsPaused()) {
        aud->Pause();
        held = true;
    } else if (timeScale > 0.0f && held) {
        aud->UnPause();
        held = false;
    }
}

}  // namespace purr
