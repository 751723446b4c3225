// sound — the music of a scene other than the play scene: its looping source at the authored
// volume times "VOL_MUSIC", from the scene's start.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

namespace purr {

class BGMManager : public platform::Component {
public:
    platform::AudioSource* aud = nullptr;  // a sibling source when not set

protected:
    void Start() override;
};

}  // namespace purr
