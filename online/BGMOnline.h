// online — the room's music: the first track plays, then a track drawn at random after each one
// ends (the same may come again), each at its own volume times the music setting.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

namespace purr {

class BGMOnline : public platform::Component {
public:
    platform::AudioSource* aud = nullptr;
    std::vector<platform::AudioClipRef> clips;  // loaded when first needed
    std::vector<std::string> paths;             // after "BGM/"
    std::vector<float> vols;
    int current = 0;

    void Next();

protected:
    void Start() override;
    void Update() override;

private:
    void ScheduleNext();
    bool heldByTime_ = false;
    double left_ = 0.0;
};

}  // namespace purr
