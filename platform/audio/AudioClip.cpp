/*
 * Builds sound clips from ready samples or from a generator that is run on first use. Samples end
 * up in either the float or the 16-bit vector, and int16_ says which. Code that reads sample data
 * or the frame count goes through Make first, because a generated clip has neither until then.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace purr::platform {

AudioClipRef AudioClip::FromFloat(std::string name, int sampleRate, int channels, std::vector<float> samples) {
    assert(sampleRate > 0 && (channels == 1 || channels == 2) && "a clip is mono or stereo at a positive rate");
    auto c = std::shared_ptr<AudioClip>(new AudioClip());
    c->name_ = std::move(name);
    c->rate_ = sampleRate;
    c->channels_ = channels;
    // Counted before the move below empties the vector. An odd sample left over in stereo is not a
    // frame: 7 samples make 3 frames.
    c->frames_ = samples.size() / static_cast<std::size_t>(channels);
    c->f32_ = std::move(samples);
    return c;
}

AudioClipRef AudioClip::FromInt16(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples) {
    assert(sampleRate > 0 && (channels == 1 || channels == 2) && "a clip is mono or stereo at a positive rate");
    auto c = std::shared_ptr<AudioClip>(new AudioClip());
    c->name_ = std::move(name);
    c->rate_ = sampleRate;
    c->channels_ = channels;
    c->frames_ = samples.size() / static_cast<std::size_t>(channels);
    c->i16_ = std::move(samples);
    c->int16_ = true;
    return c;
}

AudioClipRef AudioClip::FromGenerator(std::string name, int sampleRate, int channels,
                                     std::function<std::vector<float>()> generate, bool keepInt16) {
    assert(sampleRate > 0 && (channels == 1 || channels == 2) && "a clip is mono or stereo at a positive rate");
    auto c = std::shared_ptr<AudioClip>(new AudioClip());
    c->name_ = std::move(name);
    c->rate_ = sampleRate;
    c->channels_ = channels;
    c->generate_ = std::move(generate);
    c->int16_ = keepInt16;
    return c;
}

// Runs the generator at most once. It is moved out and cleared before the call, so later calls
// return at once and whatever it captured is released when this returns.
void AudioClip::Make() const {
    if (!generate_) return;
    auto generate = std::move(generate_);
    generate_ = nullptr;
    std::vector<float> made = generate();
    frames_ = made.size() / static_cast<std::size_t>(channels_);
    if (!int16_) {
        f32_ = std::move(made);
        return;
    }
    // Rounded to the nearest step: within half a step (-96 dB) of the float samples.
    i16_.resize(made.size());
    // 0.5 is stored as 16384 and reads back as 0.5; 1.0 would be 32768, one past the int16 range,
    // so it is clamped to 32767.
    std::transform(made.begin(), made.end(), i16_.begin(), [](float x) {
        return static_cast<std::int16_t>(std::clamp(std::lround(x * 32768.0f), -32768L, 32767L));
    });
}

float AudioClip::Sample(std::size_t frame, int channel) const {
    Make();
    if (frame >= frames_) return 0.0f;
    // The modulo lets a mono clip answer for either stereo channel.
    const std::size_t i = frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel % channels_);
    return IsInt16() ? static_cast<float>(i16_[i]) * (1.0f / 32768.0f) : f32_[i];
}

}  // namespace purr::platform
