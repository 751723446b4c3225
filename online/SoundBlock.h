// online — the two sound blocks of the stage: stepping on them left and right in turn walks a
// scale up to its top tone and back down, one tone per step; the same block twice plays nothing.
#pragma once

#include <array>

#include "platform/audio/AudioClip.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Value.h"
#include "sound/SE_Common.h"

namespace purr {

class SoundBlockTone : public SE_Common {
public:
    float vol = 0.8f;
    std::array<platform::AudioClipRef, 8> clips;  // tone 0 (lowest) .. 7
    void PlayTone(int tone);
    int lastTone = -1;  // what it played last, for checks
};

class SoundBlockHolder : public platform::Component {
public:
    enum class Type { None = 0, Left = 1, Right = 2 };
    enum class Dir { Up = 0, Down = 1 };
    Type type = Type::None;  // the block stepped on last
    int tone = -1;
    Dir dir = Dir::Up;
    platform::Color steppedColor{1.0f, 0.85f, 0.3f, 1.0f};
    platform::MeshRenderer* mr_left = nullptr;
    platform::MeshRenderer* mr_right = nullptr;
    SoundBlockTone* soundBlockTone = nullptr;

    // A pet's body came onto the block of that side; false when nothing was played.
    bool Collide(Type side);
    // The tone after `tone` going `dir` (and the direction after it).
    static int NextTone(int tone, Dir& dir);

protected:
    void Start() override;
};

// One block's trigger: any pet's body stepping onto it.
class SoundBlockCol : public platform::Component {
public:
    SoundBlockHolder* soundBlockHolder = nullptr;
    SoundBlockHolder::Type type = SoundBlockHolder::Type::Left;

protected:
    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace purr
