// The animal voices, the purr and the drinking sound. Each is a little model of how the animal
// makes it: a meow is a pitch glide through two moving formants ("mi-a-ow"), a bark a noise burst
// on a short falling tone, a roar a rough low tone buried in breath.
#include <algorithm>
#include <cmath>

#include "content/sounds/Recipes.h"

namespace purr::sounds {

namespace {

struct MeowSpec {
    float f0;  // Hz at the top of the glide
    float seconds;
    Curve pitch;  // × f0 along the call
    Curve f1, f2;  // the two formants, Hz
    float vibratoHz = 5.5f, vibratoDepth = 0.015f;
    float breath = 0.04f;
    float rough = 0.0f;  // slow random flutter of pitch and loudness: bigger, older animals
    float trillHz = 0.0f, trillUntil = 0.0f;  // a rolled start ("mrrp")
    float tilt = 1.1f;  // lower: brighter, harsher source
};

Buffer Meow(const MeowSpec& s, std::uint32_t seed) {
    Buffer b(Frames(s.seconds));
    VoiceSource src;
    Biquad r1, r2, hiss;
    hiss.Bandpass(3800, 1.2f);
    OnePole flutter;
    flutter.Cutoff(12);
    Rng rng(seed);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = TimeOf(i), u = t / s.seconds;
        const float fl = flutter.Low(rng.Bipolar()) * 6.0f * s.rough;
        const float f = s.f0 * s.pitch.At(u) * (1 + s.vibratoDepth * std::sin(kTwoPi * s.vibratoHz * t) + 0.04f * fl);
        const float x = src.Next(f, s.tilt);
        r1.Bandpass(s.f1.At(u), 4.0f);
        r2.Bandpass(s.f2.At(u), 6.0f);
        float y = r1.Run(x) + 0.7f * r2.Run(x) + 0.05f * x + s.breath * hiss.Run(rng.Bipolar());
        float amp = Envelope(t, s.seconds, 0.035f, 0.3f * s.seconds) * (1 + 0.3f * fl);
        if (s.trillHz > 0 && u < s.trillUntil) amp *= 0.55f + 0.45f * std::sin(kTwoPi * s.trillHz * t);
        b[i] = y * amp;
    }
    Finish(b, 0.8f);
    return b;
}

struct RoarSpec {
    float f0, seconds;
    Curve pitch, f1, f2;
    float growl;  // depth of the rattling roughness
    float noise;  // breath in the voice
};

Buffer Roar(const RoarSpec& s, std::uint32_t seed) {
    Buffer b(Frames(s.seconds));
    VoiceSource src;
    Biquad r1, r2, lp;
    lp.Lowpass(2400, 0.7f);
    OnePole rattle;
    rattle.Cutoff(35);
    Rng rng(seed);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = TimeOf(i), u = t / s.seconds;
        const float g = std::clamp(rattle.Low(rng.Bipolar()) * 5.0f, -1.0f, 1.0f);
        const float f = s.f0 * s.pitch.At(u) * (1 + 0.08f * g);
        const float env = Envelope(t, s.seconds, 0.2f * s.seconds, 0.45f * s.seconds);
        const float x = src.Next(f, 0.8f) * (1 + s.growl * (0.6f * g + 0.4f * std::sin(kTwoPi * 27 * t)));
        const float n = rng.Bipolar() * s.noise * (0.5f + 0.5f * env);
        r1.Bandpass(s.f1.At(u), 3.0f);
        r2.Bandpass(s.f2.At(u), 4.0f);
        b[i] = lp.Run(r1.Run(x + n) + 0.7f * r2.Run(x + n) + 0.1f * x) * env;
    }
    Finish(b, 0.8f);
    return b;
}

struct BarkSpec {
    float f0, seconds;
    float drop;    // pitch at the end, × f0
    float f1, f2;  // formants, Hz
    float noise;   // the burst at the onset
    float tilt = 1.0f;
};

Buffer Bark(const BarkSpec& s, std::uint32_t seed) {
    Buffer b(Frames(s.seconds));
    VoiceSource src;
    Biquad r1, r2;
    r1.Bandpass(s.f1, 3.0f);
    r2.Bandpass(s.f2, 5.0f);
    Rng rng(seed);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = TimeOf(i), u = t / s.seconds;
        const float f = s.f0 * (1 + 0.3f * std::exp(-t / 0.02f)) * (1 - (1 - s.drop) * u);
        const float x = src.Next(f, s.tilt);
        const float burst = rng.Bipolar() * (s.noise * std::exp(-t / 0.02f) + 0.08f);
        const float amp = std::min(1.0f, t / 0.006f) * std::exp(-std::max(0.0f, t - 0.03f) / (0.35f * s.seconds)) *
                          Envelope(t, s.seconds, 0, 0.04f);
        b[i] = (r1.Run(x + burst) + 0.6f * r2.Run(x + burst) + 0.05f * x) * amp;
    }
    return b;
}

// A pure little call (birds): a sine sweeping from f0 to f1, with an optional warble.
Buffer Chirp(float f0, float f1, float seconds, float warbleHz = 0, float warbleDepth = 0, float harmonic = 0.15f) {
    Buffer b(Frames(seconds));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = TimeOf(i), u = t / seconds;
        const float f = (f0 + (f1 - f0) * Smooth(u)) * (1 + warbleDepth * std::sin(kTwoPi * warbleHz * t));
        phase += static_cast<double>(f) / kRate;
        const float p = static_cast<float>(phase - std::floor(phase)) * kTwoPi;
        b[i] = (std::sin(p) + harmonic * std::sin(2 * p)) * Envelope(t, seconds, 0.005f, 0.6f * seconds);
    }
    return b;
}

Buffer Cat(int n) {
    switch (n) {
        case 1:  // the classic adult "mi-a-ow"
            return Meow({620, 0.7f, {{0, 0.8f}, {0.3f, 1.0f}, {0.6f, 0.95f}, {1, 0.7f}},
                         {{0, 500}, {0.35f, 950}, {1, 600}}, {{0, 1900}, {0.4f, 1500}, {1, 1000}}},
                        101);
        case 2:  // a kitten: high and short
            return Meow({950, 0.42f, {{0, 0.85f}, {0.35f, 1.05f}, {1, 0.8f}}, {{0, 700}, {0.4f, 1300}, {1, 900}},
                         {{0, 2600}, {0.4f, 2100}, {1, 1600}}, 7.0f},
                        102);
        case 3: {  // a long, low, lazy one
            MeowSpec s{470, 0.95f, {{0, 0.75f}, {0.25f, 1.0f}, {0.7f, 0.95f}, {1, 0.65f}},
                       {{0, 400}, {0.3f, 850}, {1, 500}}, {{0, 1700}, {0.35f, 1400}, {1, 900}}};
            s.rough = 0.2f;
            return Meow(s, 103);
        }
        case 4:  // a short polite "mew"
            return Meow({780, 0.3f, {{0, 0.9f}, {0.4f, 1.0f}, {1, 0.85f}}, {{0, 800}, {0.5f, 1100}, {1, 800}},
                         {{0, 2300}, {1, 1800}}},
                        104);
        case 5: {  // the rolled greeting "mrrrp", rising
            MeowSpec s{520, 0.5f, {{0, 0.8f}, {0.5f, 0.95f}, {1, 1.1f}}, {{0, 350}, {0.5f, 600}, {1, 800}},
                       {{0, 1200}, {1, 1700}}};
            s.trillHz = 26;
            s.trillUntil = 0.6f;
            return Meow(s, 105);
        }
        case 6: {  // plaintive and long, with a lift in the middle
            MeowSpec s{700, 1.1f, {{0, 0.8f}, {0.2f, 1.0f}, {0.5f, 0.92f}, {0.75f, 0.98f}, {1, 0.7f}},
                       {{0, 550}, {0.25f, 1000}, {0.8f, 800}, {1, 550}}, {{0, 2000}, {0.3f, 1600}, {1, 1000}}};
            s.vibratoHz = 6;
            s.vibratoDepth = 0.025f;
            return Meow(s, 106);
        }
        case 7: {  // two quick meows
            MeowSpec s{680, 0.36f, {{0, 0.85f}, {0.35f, 1.0f}, {1, 0.8f}}, {{0, 550}, {0.4f, 1000}, {1, 700}},
                       {{0, 2000}, {0.4f, 1600}, {1, 1200}}};
            Buffer b = Meow(s, 107);
            s.f0 = 720;
            Add(b, Meow(s, 117), 0.45);
            Finish(b, 0.8f);
            return b;
        }
        case 8: {  // a deep, rough tomcat
            MeowSpec s{380, 0.95f, {{0, 0.75f}, {0.3f, 1.0f}, {1, 0.6f}}, {{0, 400}, {0.3f, 750}, {1, 450}},
                       {{0, 1500}, {0.3f, 1200}, {1, 800}}};
            s.rough = 0.5f;
            s.breath = 0.1f;
            s.tilt = 0.9f;
            return Meow(s, 108);
        }
        case 9:  // a tiny squeak
            return Meow({1200, 0.28f, {{0, 0.9f}, {0.3f, 1.05f}, {1, 0.9f}}, {{0, 900}, {0.4f, 1500}, {1, 1100}},
                         {{0, 3000}, {1, 2400}}, 8.0f},
                        109);
        default:  // 10: a question, "mrow?", rising at the end
            return Meow({560, 0.65f, {{0, 0.85f}, {0.4f, 0.8f}, {1, 1.2f}}, {{0, 450}, {0.5f, 800}, {1, 1000}},
                         {{0, 1600}, {1, 2000}}},
                        110);
    }
}

Buffer Lion(int n) {
    if (n == 1)
        return Roar({140, 1.6f, {{0, 0.7f}, {0.35f, 1.0f}, {0.7f, 0.85f}, {1, 0.55f}}, {{0, 350}, {0.35f, 700}, {1, 380}},
                     {{0, 800}, {0.4f, 1150}, {1, 700}}, 0.6f, 0.35f},
                    201);
    return Roar({95, 1.2f, {{0, 0.8f}, {0.5f, 1.0f}, {1, 0.7f}}, {{0, 300}, {0.5f, 550}, {1, 300}},
                 {{0, 700}, {0.5f, 950}, {1, 650}}, 0.9f, 0.45f},
                202);
}

Buffer Cow() {
    MeowSpec s{135, 1.35f, {{0, 0.85f}, {0.25f, 1.0f}, {0.8f, 0.95f}, {1, 0.75f}},
               {{0, 250}, {0.2f, 300}, {0.45f, 560}, {1, 400}}, {{0, 700}, {0.45f, 1000}, {1, 750}}};
    s.vibratoHz = 4;
    s.vibratoDepth = 0.01f;
    s.rough = 0.15f;
    s.tilt = 0.9f;
    s.breath = 0.03f;
    return Meow(s, 301);
}

Buffer Chick() {
    Buffer b;
    const float starts[] = {0.0f, 0.17f, 0.34f};
    for (int k = 0; k < 3; ++k) Add(b, Chirp(4200.0f - 150.0f * k, 3100.0f, 0.09f), starts[k]);
    b.resize(Frames(0.5), 0.0f);
    Finish(b, 0.75f);
    return b;
}

Buffer Bird() {
    Buffer b;
    Add(b, Chirp(3200, 4200, 0.07f), 0.0);
    Add(b, Chirp(3400, 4400, 0.07f), 0.09);
    Add(b, Chirp(4800, 3600, 0.12f), 0.20);
    Add(b, Chirp(3800, 3900, 0.22f, 35, 0.06f), 0.36);
    Add(b, Chirp(4200, 5200, 0.14f), 0.62);
    b.resize(Frames(0.8), 0.0f);
    Finish(b, 0.75f);
    return b;
}

// A hollow two-note call, a major third down: "cu-ckoo".
Buffer Cuckoo() {
    auto note = [](float f, float seconds, std::uint32_t seed) {
        Buffer n(Frames(seconds));
        Rng rng(seed);
        OnePole breath;
        breath.Cutoff(900);
        for (size_t i = 0; i < n.size(); ++i) {
            const float t = TimeOf(i);
            const float fi = f * (1 - 0.02f * t / seconds);
            const float p = kTwoPi * fi * t;
            n[i] = (std::sin(p) + 0.2f * std::sin(2 * p) + 0.05f * std::sin(3 * p) + 0.1f * breath.Low(rng.Bipolar())) *
                   Envelope(t, seconds, 0.025f, 0.08f);
        }
        return n;
    };
    Buffer b;
    Add(b, note(660, 0.2f, 401), 0.0);
    Add(b, note(523, 0.38f, 402), 0.32);
    b.resize(Frames(0.75), 0.0f);
    Finish(b, 0.75f);
    return b;
}

// Quick squeaks, "eek eek eeek".
Buffer Otter() {
    auto squeak = [](float f0, float seconds, std::uint32_t seed) {
        MeowSpec s{f0, seconds, {{0, 0.85f}, {0.4f, 1.05f}, {1, 0.9f}}, {{0, 2000}, {1, 2300}}, {{0, 3200}, {1, 3400}}};
        s.vibratoHz = 14;
        s.vibratoDepth = 0.04f;
        s.tilt = 1.4f;
        return Meow(s, seed);
    };
    Buffer b;
    Add(b, squeak(1700, 0.12f, 501), 0.0, 0.8f);
    Add(b, squeak(1900, 0.12f, 502), 0.18, 0.9f);
    Add(b, squeak(2100, 0.2f, 503), 0.36);
    b.resize(Frames(0.6), 0.0f);
    Finish(b, 0.8f);
    return b;
}

Buffer Dog(int n) {
    Buffer b;
    if (n == 1) {  // a small dog: two yaps
        const BarkSpec s{680, 0.13f, 0.75f, 1100, 2400, 0.6f};
        Add(b, Bark(s, 601), 0.0);
        Add(b, Bark(s, 602), 0.2);
        b.resize(Frames(0.38), 0.0f);
    } else if (n == 2) {  // the everyday dog: one round "woof"
        Add(b, Bark({330, 0.3f, 0.7f, 700, 1500, 0.7f}, 603), 0.0);
        b.resize(Frames(0.34), 0.0f);
    } else {  // a big dog: two deep woofs
        const BarkSpec s{170, 0.26f, 0.7f, 500, 1100, 0.8f, 0.9f};
        Add(b, Bark(s, 604), 0.0);
        Add(b, Bark(s, 605), 0.38);
        b.resize(Frames(0.68), 0.0f);
    }
    Finish(b, 0.8f);
    return b;
}

// A spring: a falling tone that wobbles less and less, through a closing wah.
Buffer Boing(float f0, float seconds, float wobbleHz, float up) {
    Buffer b(Frames(seconds));
    double phase = 0;
    Biquad wah;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = TimeOf(i);
        const float f = f0 * (1 + up * std::exp(-t / 0.08f)) *
                        (1 + 0.12f * std::exp(-t / (0.45f * seconds)) * std::sin(kTwoPi * wobbleHz * t));
        phase += static_cast<double>(f) / kRate;
        const float p = static_cast<float>(phase - std::floor(phase)) * kTwoPi;
        const float x = std::sin(p) + 0.35f * std::sin(2 * p) + 0.15f * std::sin(3.01f * p);
        wah.Lowpass(600 + 1800 * std::exp(-t / 0.2f), 2.5f);
        b[i] = wah.Run(x) * std::min(1.0f, t / 0.004f) * std::exp(-t / (0.35f * seconds));
    }
    Finish(b, 0.8f);
    return b;
}

}  // namespace

Buffer MakeVoice(int index) {
    switch (index) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7:
            return Cat(index + 1);
        case 8: case 9:
            return Lion(index - 7);
        case 10: return Cow();
        case 11: return Chick();
        case 12: return Bird();
        case 13: return Cuckoo();
        case 14: return Otter();
        case 15: return Dog(1);
        case 16: case 17:
            return Cat(index - 7);
        case 18: return Boing(190, 0.8f, 14, 0.6f);
        case 19: return Dog(2);
        default: return Dog(3);
    }
}

Buffer MakeBoing(float f0, float seconds, float wobbleHz, float up) { return Boing(f0, seconds, wobbleHz, up); }

// The purr: about 25 pulses a second from the larynx, louder breathing out than in, heard as a
// soft rumble through the chest (two low resonances) with a little air on top.
Buffer MakePurr() {
    constexpr float kSeconds = 1.9f;
    Buffer b(Frames(kSeconds));
    Rng rng(701);
    Biquad chest1, chest2, air;
    chest1.Bandpass(120, 2.0f);
    chest2.Bandpass(330, 3.0f);
    air.Lowpass(900, 0.7f);
    double phase = 0;
    float pulseAge = 1, pulseAmp = 1;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = TimeOf(i);
        const bool out = t < 1.0f;  // breathing out, then in
        const float rate = out ? 26.0f : 22.0f;
        const float breath = out ? Envelope(t, 1.0f, 0.12f, 0.15f) : 0.6f * Envelope(t - 1.05f, 0.85f, 0.1f, 0.2f);
        phase += static_cast<double>(rate) / kRate;
        if (phase >= 1) {
            phase -= 1;
            pulseAge = 0;
            pulseAmp = 0.75f + 0.25f * rng.Uniform();
        }
        pulseAge += 1.0f / kRate;
        const float pulse = pulseAmp * std::exp(-pulseAge / 0.006f) * (0.6f + 0.4f * rng.Bipolar());
        const float x = chest1.Run(pulse) * 2.5f + chest2.Run(pulse) * 1.2f + 0.25f * air.Run(pulse * rng.Bipolar());
        b[i] = x * breath;
    }
    Finish(b, 0.7f, 0.01, 0.05);
    return b;
}

// Lapping: eight wet little laps, a tongue flick (filtered click) and a tiny rising "plip".
Buffer MakeDrink() {
    constexpr float kSeconds = 2.0f;
    Buffer b(Frames(kSeconds));
    Rng rng(702);
    for (int k = 0; k < 8; ++k) {
        const double at = 0.06 + k * 0.24 + 0.03 * rng.Bipolar();
        Buffer lap(Frames(0.07));
        Biquad flick;
        flick.Bandpass(2200 + 500 * rng.Bipolar(), 2.0f);
        double phase = 0;
        const float f0 = 850 + 150 * rng.Uniform();
        for (size_t i = 0; i < lap.size(); ++i) {
            const float t = TimeOf(i);
            phase += static_cast<double>(f0 * (1 + 1.2f * t / 0.07f)) / kRate;
            const float plip = std::sin(static_cast<float>(phase - std::floor(phase)) * kTwoPi) *
                               std::exp(-std::max(0.0f, t - 0.012f) / 0.015f) * (t > 0.012f ? 1.0f : 0.0f);
            lap[i] = flick.Run(rng.Bipolar()) * std::exp(-t / 0.008f) * 1.5f + 0.5f * plip;
        }
        Add(b, lap, at, 0.8f + 0.2f * rng.Uniform());
    }
    b.resize(Frames(kSeconds), 0.0f);
    Finish(b, 0.6f);
    return b;
}

}  // namespace purr::sounds
