// platform/audio — a sound in memory: PCM frames at a sample rate, mono or stereo, float or int16.
// Clips are immutable once made and shared by every source that plays them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace purr::platform {

class AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // `samples` are interleaved when there are two channels. Floats are in -1 .. 1.
    static AudioClipRef FromFloat(std::string name, int sampleRate, int channels, std::vector<float> samples);
    static AudioClipRef FromInt16(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    // A clip made the first time its samples or its length are asked for (synthesized sounds: a
    // run that never plays one never pays for it). Not for use from more than one thread. With
    // `keepInt16` the made samples are kept at 16 bits (half the memory: long music loops).
    static AudioClipRef FromGenerator(std::string name, int sampleRate, int channels,
                                      std::function<std::vector<float>()> generate, bool keepInt16 = false);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return rate_; }
    int Channels() const { return channels_; }
    std::size_t Frames() const {
        Make();
        return frames_;
    }
    double Length() const { return static_cast<double>(Frames()) / rate_; }  // seconds
    bool IsInt16() const { return int16_; }
    bool IsMade() const { return !generate_; }

    // One channel of one frame as a float; out-of-range frames read as silence.
    float Sample(std::size_t frame, int channel = 0) const;
    const float* FloatData() const {
        Make();
        return f32_.data();
    }
    const std::int16_t* Int16Data() const {
        Make();
        return i16_.data();
    }

private:
    AudioClip() = default;
    void Make() const;
    std::string name_;
    int rate_ = 0;
    int channels_ = 1;
    mutable std::size_t frames_ = 0;
    mutable std::vector<float> f32_;
    mutable std::function<std::vector<float>()> generate_;
    mutable std::vector<std::int16_t> i16_;
    bool int16_ = false;
};

}  // namespace purr::platform
