// sound — the rain: its loop played pass after pass, each starting before the last one ends so
// that the seams are covered, until the object goes.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

namespace purr {

class SE_Rain : public platform::Component {
public:
    static constexpr double kOverlapSeconds = 0.75;

    platform::AudioSource* aud = nullptr;  // its clip is the rain loop; a sibling when not set

    // Starts the rain at the source's volume times "VOL_SE" (taken once).
    void Init();

private:
    void PlayPass();
};

}  // namespace purr
