// sound — the music of a scene other than the play scene: its looping source at the authored
// volume times "VOL_MUSIC", from the scene's start. Its object is named "BGMManager", so that a
// full-screen advert can find it and pause it; while the game's time stands still it waits too.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

namespace purr {

class BGMManager : public platform::Component {
public:
    static constexpr const char* kObjectName = "BGMManager";

    platform::AudioSource* aud = nullptr;  // a sibling source when not set

protected:
    void Start() override;
    void Update() override;

private:
    bool heldByTime_ = false;
};

// Pauses `aud` while the time scale is 0 and lets it go on when time runs again; `held` remembers
// that it was the time that paused it (an advert may pause it too, and keeps that to itself).
void FollowTimeScale(platform::AudioSource* aud, float timeScale, bool& held);

}  // namespace purr
