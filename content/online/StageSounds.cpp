/*
 * Synthesises the sounds of the dice and the sound blocks and assigns them, with their volumes, to
 * the objects passed to the Author overloads. Notes are struck at a MIDI pitch, mixed into a
 * buffer at their start times, and the buffer is finished to a peak level once the mix is
 * complete. Both clip sets are function-local statics, made on first use and shared by the objects
 * authored after that.
 */
#include "content/online/StageSounds.h"

#include <array>
#include <string>

#include "content/sounds/Dsp.h"
#include "online/DiceStep.h"
#include "online/SoundBlock.h"
#include "platform/audio/AudioClip.h"

namespace purr::online_stage {

using namespace sounds;
using platform::AudioClip;
using platform::AudioClipRef;

namespace {

AudioClipRef Make(std::string name, std::function<Buffer()> fn) {
    return AudioClip::FromGenerator(std::move(name), kRate, 1, std::move(fn));
}

Buffer Note(float midi, float seconds, std::initializer_list<Partial> timbre) {
    return Struck(Midi(midi), seconds, timbre);
}

// The roll: quick wooden clicks that slow down over three seconds, like a die tumbling in a cup.
Buffer Roll() {
    Buffer b;
    double t = 0;
    float gap = 0.045f;
    Rng rng(77);
    // Each gap is 4.5% longer than the last and the first is 0.045 s, so click n starts at 1.045^n
    // - 1 seconds: 0, 0.045, 0.092 and so on, up to the thirty-first at about 2.75. The next would
    // land past 2.9 and ends the loop.
    while (t < 2.9) {
        Add(b, Note(84.0f + 7.0f * rng.Uniform(), 0.06f, kMarimba), t, 0.5f + 0.3f * rng.Uniform());
        t += gap;
        gap *= 1.045f;
    }
    Finish(b, 0.7f);
    return b;
}

Buffer Chord(std::initializer_list<std::pair<double, float>> notes, float seconds,
             std::initializer_list<Partial> timbre, float peak) {
    Buffer b;
    for (const auto& [at, midi] : notes) Add(b, Note(midi, seconds, timbre), at, 0.6f);
    Finish(b, peak);
    return b;
}

const std::array<AudioClipRef, 4>& DiceClips() {
    static const std::array<AudioClipRef, 4> clips = {
        Make("DiceRoll", [] { return Roll(); }),
        // A plain "ta-da".
        Make("DiceResultNomal", [] { return Chord({{0.0, 72}, {0.0, 76}, {0.12, 79}}, 0.8f, kBell, 0.75f); }),
        // A high roll adds a bright run on top of the normal one.
        Make("DiceResultHigh",
             [] { return Chord({{0.15, 84}, {0.23, 88}, {0.31, 91}, {0.39, 96}}, 0.9f, kGlass, 0.7f); }),
        // A low roll droops.
        Make("DiceResultLow", [] { return Chord({{0.0, 67}, {0.18, 63}, {0.36, 60}}, 0.7f, kMarimba, 0.7f); }),
    };
    return clips;
}

}  // namespace

void Author(DiceStepSE& se) {
    const auto& clips = DiceClips();
    // Names, volumes and DiceClips() are matched by index, so all three must keep the order roll,
    // normal, high, low. A null effect is skipped.
    const char* names[] = {DiceStepSE::ROLL, DiceStepSE::RESULT_NORMAL, DiceStepSE::RESULT_HIGH, DiceStepSE::RESULT_LOW};
    const float vols[] = {0.6f, 0.8f, 0.75f, 0.75f};
    for (int i = 0; i < 4; ++i)
        if (SoundEffect* e = se.Effect(names[i])) {
            e->clip = clips[static_cast<size_t>(i)];
            e->vol = vols[i];
        }
}

void Author(SoundBlockTone& tone) {
    static const std::array<AudioClipRef, 8> clips = [] {
        std::array<AudioClipRef, 8> out;
        const float scale[8] = {72, 74, 76, 77, 79, 81, 83, 84};  // C major, C5 .. C6
        for (int i = 0; i < 8; ++i) {
            const float midi = scale[i];
            // The pitch is captured by value because the generator is handed on and must not refer
            // to a local of this loop pass.
            out[static_cast<size_t>(i)] = Make("SoundBlockTone" + std::to_string(i), [midi] {
                Buffer b = Note(midi, 0.9f, kMarimba);
                Finish(b, 0.75f);
                return b;
            });
        }
        return out;
    }();
    tone.clips = clips;
    tone.vol = 0.8f;
}

}  // namespace purr::online_stage
