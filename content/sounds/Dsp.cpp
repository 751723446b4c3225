/*
 * Turns times and pitches into mono sample buffers, then shapes, mixes and levels them. Struck
 * renders a note, Add lays it into a larger mix, and Finish belongs at the end because mixing
 * after it would change the peak it sets. Smooth is the ramp shared by curves, envelopes, attacks
 * and fades.
 */
#include "content/sounds/Dsp.h"

#include <algorithm>

namespace purr::sounds {

// Rounds to the nearest frame: 0.002 s gives 64. Seconds must not be negative, as the result is
// unsigned; Add clamps its time for this reason.
std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Points must be in rising time order. Each segment is eased by Smooth, so a quarter of the way
// along gives about 0.16 of the step. Times outside the points hold the end values.
float Curve::At(float t) const {
    if (points.empty()) return 0;
    if (t <= points.front().first) return points.front().second;
    for (size_t i = 1; i < points.size(); ++i)
        if (t <= points[i].first) {
            const auto [t0, v0] = points[i - 1];
            const auto [t1, v1] = points[i];
            const float f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
            return v0 + (v1 - v0) * Smooth(f);
        }
    return points.back().second;
}

namespace {
struct Rbj {
    float cosw, alpha;
    Rbj(float freq, float q) {
        // The clamp keeps the frequency between 10 Hz and 14400 Hz, below half the sample rate, so
        // alpha stays positive for a positive q.
        const float w = kTwoPi * std::clamp(freq, 10.0f, 0.45f * kRate) / kRate;
        cosw = std::cos(w);
        alpha = std::sin(w) / (2.0f * q);
    }
};
}  // namespace

// Dividing by a0 here spares Run that term. z1 and z2 are left alone, so a sweep carries on from
// the running state.
void Biquad::Bandpass(float freq, float q) {
    const Rbj r(freq, q);
    const float a0 = 1 + r.alpha;
    b0 = r.alpha / a0;
    b1 = 0;
    b2 = -r.alpha / a0;
    a1 = -2 * r.cosw / a0;
    a2 = (1 - r.alpha) / a0;
}

void Biquad::Lowpass(float freq, float q) {
    const Rbj r(freq, q);
    const float a0 = 1 + r.alpha;
    b0 = (1 - r.cosw) / 2 / a0;
    b1 = (1 - r.cosw) / a0;
    b2 = b0;
    a1 = -2 * r.cosw / a0;
    a2 = (1 - r.alpha) / a0;
}

void Biquad::Highpass(float freq, float q) {
    const Rbj r(freq, q);
    const float a0 = 1 + r.alpha;
    b0 = (1 + r.cosw) / 2 / a0;
    b1 = -(1 + r.cosw) / a0;
    b2 = b0;
    a1 = -2 * r.cosw / a0;
    a2 = (1 - r.alpha) / a0;
}

float VoiceSource::Next(float freq, float tilt) {
    phase += static_cast<double>(freq) / kRate;
    phase -= std::floor(phase);
    // Limits harmonics to 13440 Hz: a 440 Hz note gets 30, and 280 Hz or lower gets all 48.
    const int top = std::clamp(static_cast<int>(0.42f * kRate / std::max(freq, 20.0f)), 1, 48);
    // The pow calls run only when the tilt changes.
    if (tilt != tilt_) {
        tilt_ = tilt;
        for (int k = 1; k <= 48; ++k) weights_[k - 1] = 1.0f / std::pow(static_cast<float>(k), tilt);
    }
    // Harmonics by rotation rather than one sine each: sin(kp) from sin and cos of p.
    const float p = static_cast<float>(phase) * kTwoPi;
    const float c = std::cos(p), sn = std::sin(p);
    float sk = sn, ck = c, s = 0;
    for (int k = 1; k <= top; ++k) {
        s += sk * weights_[k - 1];
        // Held in a temporary because the next line still needs the old sine.
        const float nsk = sk * c + ck * sn;
        ck = ck * c - sk * sn;
        sk = nsk;
    }
    return s * 0.5f;
}

float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

float Envelope(float t, float length, float attack, float release) {
    if (t < 0 || t > length) return 0;
    float e = 1;
    if (attack > 0 && t < attack) e *= Smooth(t / attack);
    // Multiplies rather than replaces, so overlapping attack and release both apply.
    if (release > 0 && t > length - release) e *= Smooth((length - t) / release);
    return e;
}

const std::initializer_list<Partial> kBell = {
    {1.0f, 1.0f, 1.2f}, {2.0f, 0.45f, 0.8f}, {3.01f, 0.22f, 0.5f}, {4.17f, 0.12f, 0.3f}, {5.43f, 0.06f, 0.2f}};
const std::initializer_list<Partial> kMarimba = {{1.0f, 1.0f, 0.55f}, {3.93f, 0.22f, 0.12f}, {9.2f, 0.05f, 0.04f}};
const std::initializer_list<Partial> kGlass = {{1.0f, 1.0f, 0.7f}, {2.76f, 0.3f, 0.35f}, {5.4f, 0.1f, 0.15f}};

Buffer Struck(float freq, double seconds, std::initializer_list<Partial> partials, float attack) {
    Buffer b(Frames(seconds));
    for (const Partial& p : partials) {
        const float f = freq * p.ratio;
        // Partials this high would fold back as false tones: at 2000 Hz the marimba's 9.2 ratio
        // lands on 18400 Hz and is dropped.
        if (f >= 0.45f * kRate) continue;
        const float w = kTwoPi * f / kRate;
        for (size_t i = 0; i < b.size(); ++i) {
            const float t = TimeOf(i);
            b[i] += p.amp * std::exp(-t / p.decay) * std::sin(w * static_cast<float>(i));
        }
    }
    const size_t a = Frames(attack);
    for (size_t i = 0; i < a && i < b.size(); ++i) b[i] *= Smooth(static_cast<float>(i) / static_cast<float>(a));
    return b;
}

void Add(Buffer& dst, const Buffer& src, double atSeconds, float gain) {
    const size_t at = Frames(std::max(0.0, atSeconds));
    // Grows only when the source runs past the end: 100 frames at 0.01 s need 420.
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

float Peak(const Buffer& b) {
    float p = 0;
    for (float x : b) p = std::max(p, std::abs(x));
    return p;
}

float Rms(const Buffer& b) {
    if (b.empty()) return 0;
    double s = 0;
    for (float x : b) s += static_cast<double>(x) * x;
    return static_cast<float>(std::sqrt(s / static_cast<double>(b.size())));
}

void Finish(Buffer& b, float peak, double fadeIn, double fadeOut) {
    // Take out any offset first: a clip that ends away from zero clicks when it stops.
    double mean = 0;
    for (float x : b) mean += x;
    if (!b.empty()) mean /= static_cast<double>(b.size());
    for (float& x : b) x -= static_cast<float>(mean);
    // Fades follow the offset removal, which would otherwise lift the faded ends off zero.
    const size_t in = std::min(Frames(fadeIn), b.size()), out = std::min(Frames(fadeOut), b.size());
    for (size_t i = 0; i < in; ++i) b[i] *= Smooth(static_cast<float>(i) / static_cast<float>(in));
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= Smooth(static_cast<float>(i) / static_cast<float>(out));
    // Measured after the fades so the final peak is exact; a silent buffer skips the division.
    const float p = Peak(b);
    if (p > 0)
        for (float& x : b) x *= peak / p;
}

}  // namespace purr::sounds
