// content/sounds — the small toolkit every synthesized sound is made with: oscillators, a voice
// source, filters, envelopes, curves and mixing. Mono float buffers at one rate.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace purr::sounds {

constexpr int kRate = 32000;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
using Buffer = std::vector<float>;

std::size_t Frames(double seconds);
inline float TimeOf(std::size_t i) { return static_cast<float>(i) / kRate; }
float Midi(float note);  // frequency of a MIDI note number (69 = A4 = 440 Hz)

// Deterministic noise: each sound has its own seed, so every run sounds the same.
struct Rng {
    std::uint32_t state;
    explicit Rng(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float Uniform() {  // 0 .. 1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
    }
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
};

// A value along normalised time 0 .. 1 through (t, v) points, straight between them.
struct Curve {
    std::vector<std::pair<float, float>> points;
    Curve(std::initializer_list<std::pair<float, float>> p) : points(p) {}
    float At(float t) const;
};

// RBJ biquad; coefficients may be changed every sample (sweeping formants).
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    void Bandpass(float freq, float q);  // peak gain 1
    void Lowpass(float freq, float q);
    void Highpass(float freq, float q);
    float Run(float x) {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

struct OnePole {
    float a = 0, z = 0;
    void Cutoff(float freq) { a = 1.0f - std::exp(-kTwoPi * freq / kRate); }
    float Low(float x) { return z += a * (x - z); }
    float High(float x) { return x - Low(x); }
};

// A bright, band-limited voice source (sum of harmonics falling as 1/k^tilt up to the top of the band).
struct VoiceSource {
    double phase = 0;
    float Next(float freq, float tilt = 1.0f);

private:
    float tilt_ = -1;
    float weights_[48] = {};
};

// Rises over `attack`, holds, falls over `release` at the end of `length` (smooth edges).
float Envelope(float t, float length, float attack, float release);
float Smooth(float x);  // smoothstep of x clamped to 0 .. 1

// Partials of a struck or rung note: frequency ratio, amplitude, decay time in seconds.
struct Partial {
    float ratio, amp, decay;
};
// One struck note (bells, marimba, chimes) of `seconds`, with a soft mallet attack.
Buffer Struck(float freq, double seconds, std::initializer_list<Partial> partials, float attack = 0.002f);
extern const std::initializer_list<Partial> kBell;
extern const std::initializer_list<Partial> kMarimba;
extern const std::initializer_list<Partial> kGlass;

// Adds `src` × gain into `dst` from `atSeconds`, growing dst if needed.
void Add(Buffer& dst, const Buffer& src, double atSeconds, float gain = 1.0f);
// Scales to a peak, and fades the first and last milliseconds so no clip starts or ends with a click.
void Finish(Buffer& b, float peak, double fadeIn = 0.003, double fadeOut = 0.01);
float Peak(const Buffer& b);
float Rms(const Buffer& b);

}  // namespace purr::sounds
