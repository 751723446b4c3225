// sound — the play scene's music, which goes on across scene changes: the first one to start
// stays (kept across loads) and any later copy removes itself, so reopening the play scene does
// not restart the music. Scenes that must not have it destroy it (TransMethod).
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace purr {

class MusicPlayScene : public platform::Component {
public:
    // The object's name, by which it is found to be destroyed.
    static constexpr const char* kObjectName = "MusicPlayScene";

    platform::AudioSource* aud = nullptr;  // a looping source on the same object
    float vol_clip = 1.0f;                 // the source's authored volume

    // The living instance, or empty.
    inline static platform::WeakRef<MusicPlayScene> script;

    // Music volume = vol_clip × settingValue.
    void SetVol(float settingValue);

protected:
    void Start() override;
    void Update() override;  // waits while the game's time stands still

private:
    bool heldByTime_ = false;
};

}  // namespace purr
