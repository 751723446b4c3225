// sound — the base of the effect players: one sound source on which every sound starts as a
// one-shot (so they may overlap), at the clip's volume times the player's setting.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

namespace purr {

// One named effect of a player: its clip and its volume factor (authored with the scene).
struct SoundEffect {
    platform::AudioClipRef clip;
    float vol = 1.0f;
};

class SE_Common : public platform::Component {
public:
    platform::AudioSource* aud = nullptr;  // a sibling source; made if the object has none

    virtual void Play(std::string_view /*type*/) {}
    // Source volume = "VOL_SE" × vol, then `clip` once.
    void Exe(float vol, const platform::AudioClipRef& clip);
    // The same under "VOL_VOICE".
    void ExeVoice(float vol, const platform::AudioClipRef& clip);

protected:
    void Awake() override;
    platform::AudioSource& Aud();
};

// An effect player with a fixed list of names: Play looks the name up exactly (letter case
// included) and plays nothing for any other name.
template <class Names>
class SE_Table : public SE_Common {
public:
    static constexpr std::size_t kCount = Names::names.size();
    std::array<SoundEffect, kCount> effects;  // in the order of the names

    // The effect of that exact name, for authoring; nullptr for any other name.
    SoundEffect* Effect(std::string_view name) {
        for (std::size_t i = 0; i < kCount; ++i)
            if (Names::names[i] == name) return &effects[i];
        return nullptr;
    }
    void Play(std::string_view type) override {
        if (SoundEffect* e = Effect(type)) Exe(e->vol, e->clip);
    }
};

}  // namespace purr
