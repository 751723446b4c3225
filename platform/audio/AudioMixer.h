// platform/audio — the engine's mixer: every playing sound, mixed to stereo at the output rate.
//
// Two outputs. Silent (the default, for tests and the sim): nothing is rendered, and at the end of
// each frame every sound moves on by the frame's real time, so a sound "plays" for exactly its
// clip's length. Device (the window): at the end of each frame the mixer tops up the sound card's
// queue to a short latency, and sounds move on by what was rendered. Either way each sound that
// starts is written to the event log, and all of it happens on the frame loop's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/scene/WeakRef.h"

namespace purr::platform {

class Engine;
class AudioSource;
class AudioListener;

// Where the mixed sound goes when it is heard (implemented in AudioDevice.cpp on SDL).
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual int Rate() const = 0;
    virtual int QueuedFrames() const = 0;
    virtual void Queue(const float* interleavedStereo, int frames) = 0;
};
// The default sound card, or nothing when it cannot be opened.
std::unique_ptr<AudioOutput> OpenAudioDevice();

class AudioMixer {
public:
    static constexpr int kSilentRate = 48000;
    static constexpr int kMaxVoices = 64;       // past this the oldest one-shot gives way
    static constexpr int kDeviceLatencyFrames = 2048;

    explicit AudioMixer(Engine& engine);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Switches to the sound card; false (staying silent) when there is none.
    bool OpenDevice();
    bool HasDevice() const { return output_ != nullptr; }
    int OutputRate() const { return rate_; }
    // Stereo frames handed to the sound card so far.
    std::uint64_t FramesSent() const { return framesSent_; }

    // Renders `frames` stereo frames (interleaved left, right) into `out`, overwriting it, and
    // moves every sound on by that much. The device output calls this; tests may too.
    void Mix(float* out, int frames);
    // Moves every sound on by `seconds` without rendering.
    void Advance(double seconds);
    // Without a sound card: render each frame's sound into a buffer instead of only moving on,
    // until StopCapture hands over what was heard (interleaved stereo at OutputRate()).
    void StartCapture();
    std::vector<float> StopCapture();

    // --- for AudioSource and AudioListener ---
    void StartVoice(AudioSource& source, const AudioClipRef& clip, float volumeScale, bool main,
                    std::string_view logKind);
    void StopVoices(const AudioSource& source, bool mainOnly);
    bool IsPlaying(const AudioSource& source) const;
    double MainTime(const AudioSource& source) const;
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    int VoiceCount() const { return static_cast<int>(voices_.size()); }

private:
    struct Voice {
        WeakRef<AudioSource> source;
        AudioClipRef clip;
        double cursor = 0;  // in clip frames
        float scale = 1;
        bool main = false;
        bool loop = false;
        bool done = false;
    };
    struct Listener {
        glm::vec3 position{0.0f};
        glm::vec3 right{1.0f, 0.0f, 0.0f};
        bool present = false;
    };
    void EndOfFrame();
    Listener CurrentListener();
    void Sweep();
    bool Finished(const Voice& v) const;

    Engine& engine_;
    std::unique_ptr<AudioOutput> output_;
    int rate_ = kSilentRate;
    std::uint64_t framesSent_ = 0;
    std::vector<Voice> voices_;
    std::vector<WeakRef<AudioListener>> listeners_;
    std::vector<float> scratch_;
    bool capturing_ = false;
    std::vector<float> captured_;
    double captureCarry_ = 0;  // the part of a frame not yet rendered
};

}  // namespace purr::platform
