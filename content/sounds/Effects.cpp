// The named effects: short and soft. Rewards ring like bells, buttons pop, a throw whooshes, the
// big moments get a little fanfare.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/sounds/Recipes.h"

namespace purr::sounds {

namespace {

// A sine gliding from f0 to f1 (exponentially), plucked: pops, bloops and blips.
Buffer Blip(float f0, float f1, float seconds, float decay = 0.4f) {
    Buffer b(Frames(seconds));
    // The phase is counted in cycles and summed sample by sample. Because the pitch keeps
    // changing, taking the sine of the current frequency times t would run off the intended glide.
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = TimeOf(i), u = t / seconds;
        // Equal times give equal pitch ratios: Blip(400, 900) passes 600 Hz at half time, since
        // 400 times the root of 2.25 is 600, where a straight line would give 650. Both
        // frequencies must be above zero; f1 below f0 glides down.
        const float f = f0 * std::pow(f1 / f0, u);
        phase += static_cast<double>(f) / kRate;
        // Only the fraction of the phase goes to float, so precision holds however many cycles
        // have passed. The 3 ms ramp avoids a click at the start. The decay scales with the
        // length: with the default 0.4 the envelope ends at exp(-2.5), about 0.08.
        b[i] = std::sin(static_cast<float>(phase - std::floor(phase)) * kTwoPi) * std::min(1.0f, t / 0.003f) *
               std::exp(-t / (decay * seconds));
    }
    return b;
}

// Air moving past: noise through a band sweeping low → high → low, swelling and fading.
Buffer Whoosh(float seconds, float fStart, float fPeak, float fEnd, std::uint32_t seed) {
    Buffer b(Frames(seconds));
    Rng rng(seed);
    Biquad band;
    const Curve f{{0, fStart}, {0.45f, fPeak}, {1, fEnd}};
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = TimeOf(i), u = t / seconds;
        // The band is retuned before each sample runs through it, so the sweep is continuous. It
        // reaches fPeak at 45% of the length, just before the loudest point at half.
        band.Bandpass(f.At(u), 1.4f);
        // The squared sine is zero at both ends and also flat there, so the noise starts and stops
        // without an edge.
        b[i] = band.Run(rng.Bipolar()) * std::sin(kPi * u) * std::sin(kPi * u);
    }
    return b;
}

// A tiny filtered click: latches, shutters, ticks.
Buffer Click(float freq, float seconds, std::uint32_t seed) {
    Buffer b(Frames(seconds));
    Rng rng(seed);
    Biquad band;
    band.Bandpass(freq, 2.0f);
    // The envelope has no attack ramp, as the abrupt start is what makes it a click. It falls to
    // exp(-4), about 2%, by the end.
    for (size_t i = 0; i < b.size(); ++i) b[i] = band.Run(rng.Bipolar()) * std::exp(-TimeOf(i) / (0.25f * seconds));
    return b;
}

// A soft low knock: a sine dropping in pitch, as a box or a foot set down.
Buffer Thud(float freq, float seconds) { return Blip(freq * 1.8f, freq * 0.7f, seconds, 0.3f); }

Buffer Wood(float freq, float seconds) {
    return Struck(freq, seconds, {{1.0f, 1.0f, 0.06f}, {2.4f, 0.4f, 0.03f}, {5.1f, 0.15f, 0.015f}}, 0.001f);
}

// One note of a phrase: at is its start in seconds from the beginning of the phrase, and midi is a
// note number that Notes turns into a frequency.
struct Hit {
    double at;
    float midi;
    float seconds;
    float gain;
};
// Each hit is rendered alone and added at its own time, so notes ring over each other and hits
// with the same start form a chord. The buffer starts empty and relies on Add to make room.
Buffer Notes(std::initializer_list<Hit> hits, std::initializer_list<Partial> timbre) {
    Buffer b;
    for (const Hit& h : hits) Add(b, Struck(Midi(h.midi), h.seconds, timbre), h.at, h.gain);
    return b;
}

// A soft square-ish tone, for the coin.
Buffer Coin(float freq, float seconds) {
    Buffer b(Frames(seconds));
    VoiceSource src;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = TimeOf(i);
        b[i] = src.Next(freq, 1.8f) * std::exp(-t / (0.45f * seconds)) * std::min(1.0f, t / 0.002f);
    }
    return b;
}

Buffer Splash(float seconds, std::uint32_t seed, int drops) {
    Buffer b(Frames(seconds));
    Rng rng(seed);
    Biquad band;
    band.Bandpass(2500, 0.8f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = TimeOf(i);
        b[i] = band.Run(rng.Bipolar()) * std::min(1.0f, t / 0.01f) * std::exp(-t / (0.3f * seconds));
    }
    // The drops draw from the same generator after the noise has used it, so changing the length
    // or the noise loop also changes where the drops fall.
    for (int k = 0; k < drops; ++k) {
        const float f = 1500 + 1500 * rng.Uniform();
        // A drop lasts 0.05 s and starts between 0.05 and seconds - 0.05, so it ends within the
        // buffer: for 0.25 s the starts lie between 0.05 and 0.20. This needs seconds above 0.1.
        Add(b, Blip(f, f * 1.5f, 0.05f), 0.05 + (seconds - 0.1) * rng.Uniform(), 0.3f + 0.3f * rng.Uniform());
    }
    return b;
}

// The same exponential glide as Blip, but held by an envelope instead of plucked, with an octave
// overtone and a tremolo.
Buffer Sweep(float f0, float f1, float seconds, float tremoloHz) {
    Buffer b(Frames(seconds));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = TimeOf(i), u = t / seconds;
        phase += static_cast<double>(f0 * std::pow(f1 / f0, u)) / kRate;
        const float p = static_cast<float>(phase - std::floor(phase)) * kTwoPi;
        // The tremolo factor moves between 0.4 and 1.0, so it never silences the tone. At 20 Hz
        // over 0.5 s it pulses ten times.
        b[i] = (std::sin(p) + 0.3f * std::sin(2 * p)) * (0.7f + 0.3f * std::sin(kTwoPi * tremoloHz * t)) *
               Envelope(t, seconds, 0.05f, 0.3f * seconds);
    }
    return b;
}

Buffer Mix(std::initializer_list<std::pair<Buffer, double>> parts, float peak, float gainFirst = 1.0f) {
    Buffer b;
    bool first = true;
    for (const auto& [part, at] : parts) {
        Add(b, part, at, first ? gainFirst : 1.0f);
        first = false;
    }
    // The level is set once, on the sum, so peak applies to the finished mix and the balance
    // between parts comes from the levels they arrive with.
    Finish(b, peak);
    return b;
}

}  // namespace

// Each recipe sets its level once at the end, either inside Mix or by its own call to Finish; a
// new branch should do one or the other. Names match exactly, including case, and each noise part
// has its own seed.
Buffer MakeEffect(std::string_view name) {
    const std::string n(name);
    Buffer b;
    // --- the play scene and the editor ---
    if (n == "LevelUp") {
        b = Notes({{0.0, 72, 0.9f, 0.7f}, {0.08, 76, 0.9f, 0.7f}, {0.16, 79, 0.9f, 0.7f}, {0.24, 84, 1.1f, 0.8f},
                   {0.40, 72, 1.0f, 0.4f}, {0.40, 76, 1.0f, 0.4f}, {0.40, 79, 1.0f, 0.4f}, {0.40, 88, 1.0f, 0.35f}},
                  kBell);
        Add(b, Notes({{0.42, 96, 0.5f, 0.2f}, {0.5, 100, 0.5f, 0.15f}}, kGlass), 0);
        // The length is fixed before Finish, so that what Finish does to the end lands on the
        // final cut. The last chord is asked to ring from 0.40 for 1.0 s, which gives the 1.4.
        b.resize(Frames(1.4), 0.0f);
        Finish(b, 0.7f, 0.002, 0.3);
    } else if (n == "LearnAction") {
        b = Notes({{0.0, 79, 0.6f, 0.6f}, {0.06, 81, 0.6f, 0.6f}, {0.12, 84, 0.6f, 0.6f}, {0.18, 86, 0.6f, 0.6f},
                   {0.24, 88, 0.7f, 0.6f}, {0.30, 91, 0.7f, 0.7f}},
                  kGlass);
        // Here the cut is real: the last note would ring to 0.30 + 0.7 = 1.0 s.
        b.resize(Frames(0.95), 0.0f);
        Finish(b, 0.65f, 0.002, 0.2);
    } else if (n == "ChangeBtn") {
        b = Mix({{Struck(Midi(88), 0.25, kMarimba), 0.0}, {Blip(700, 1100, 0.08f), 0.0}}, 0.6f);
    } else if (n == "SwitchCamBtn") {
        b = Mix({{Click(3000, 0.02f, 11), 0.0}, {Click(2400, 0.025f, 12), 0.06}, {Blip(1200, 900, 0.05f), 0.09}}, 0.55f);
    } else if (n == "Bonus") {
        b = Notes({{0.0, 79, 0.9f, 0.7f}, {0.12, 84, 0.9f, 0.7f}, {0.24, 88, 1.0f, 0.8f}}, kBell);
        Add(b, Notes({{0.26, 100, 0.5f, 0.2f}, {0.32, 103, 0.5f, 0.15f}, {0.38, 108, 0.4f, 0.1f}}, kGlass), 0);
        b.resize(Frames(1.0), 0.0f);
        Finish(b, 0.7f, 0.002, 0.25);
    } else if (n == "Door") {
        // Latch, knock, moving air, then a second, higher knock at 0.33, while the air that
        // started at 0.05 is still sounding until 0.40.
        b = Mix({{Click(1800, 0.03f, 13), 0.0}, {Wood(150, 0.25), 0.03}, {Whoosh(0.35f, 300, 900, 300, 14), 0.05},
                 {Wood(190, 0.2), 0.33}},
                0.6f);
    } else if (n == "HoldItem") {
        b = Mix({{Blip(400, 900, 0.09f), 0.0}, {Struck(Midi(84), 0.15, kMarimba), 0.02}}, 0.55f);
    } else if (n == "Throw") {
        b = Whoosh(0.45f, 400, 1800, 700, 15);
        Finish(b, 0.6f);
    } else if (n == "SerifAdd") {
        b = Notes({{0.0, 84, 0.2f, 0.8f}, {0.07, 91, 0.23f, 0.8f}}, kMarimba);
        Finish(b, 0.55f);
    } else if (n == "SerifDelete") {
        b = Mix({{Notes({{0.0, 79, 0.2f, 0.8f}, {0.07, 72, 0.23f, 0.8f}}, kMarimba), 0.0}, {Blip(600, 250, 0.1f), 0.1}},
                0.55f);
    } else if (n == "SerifEdit") {
        b = Notes({{0.0, 88, 0.1f, 0.7f}, {0.08, 88, 0.12f, 0.6f}}, kGlass);
        Finish(b, 0.5f);
    }
    // --- the online room ---
    else if (n == "Join") {
        b = Notes({{0.0, 76, 0.6f, 0.7f}, {0.12, 81, 0.6f, 0.8f}}, kBell);
        Finish(b, 0.6f, 0.002, 0.15);
    } else if (n == "Leave") {
        // The two notes of Join in reverse order, and finished at a lower peak.
        b = Notes({{0.0, 81, 0.6f, 0.6f}, {0.12, 76, 0.6f, 0.6f}}, kBell);
        Finish(b, 0.5f, 0.002, 0.15);
    } else if (n == "Zoom") {
        b = Whoosh(0.25f, 600, 2500, 2000, 16);
        Finish(b, 0.5f);
    } else if (n == "Get") {
        // Two tones five semitones apart. The second starts at 0.07, before the first ends at
        // 0.08, so there is no gap between them.
        b = Mix({{Coin(Midi(83), 0.08f), 0.0}, {Coin(Midi(88), 0.32f), 0.07}}, 0.55f);
    } else if (n == "Boyon") {
        // The third argument is the wobble rate in Hz, not a seed as in the noise recipes.
        b = MakeBoing(230, 0.4f, 16, -0.35f);
        Finish(b, 0.6f);
    } else if (n == "Boyoyon") {
        b = Mix({{MakeBoing(200, 0.45f, 13, -0.3f), 0.0}, {MakeBoing(260, 0.4f, 15, -0.3f), 0.3}}, 0.65f);
    } else if (n == "PaintColor") {
        b = Mix({{Splash(0.25f, 17, 2), 0.0}, {Blip(320, 120, 0.14f), 0.0}}, 0.6f);
    } else if (n == "PaintWater") {
        b = Splash(0.5f, 18, 7);
        Finish(b, 0.55f);
    } else if (n == "GiveHeart") {
        b = Notes({{0.0, 84, 0.6f, 0.6f}, {0.07, 88, 0.6f, 0.6f}, {0.14, 91, 0.6f, 0.6f}, {0.21, 96, 0.7f, 0.7f}},
                  kGlass);
        b.resize(Frames(0.8), 0.0f);
        Finish(b, 0.6f, 0.002, 0.2);
    } else if (n == "Teleport") {
        // The glass notes enter at 0.42, while the sweep, whose release takes the last 0.15 of its
        // 0.5 s, is already dying away.
        b = Mix({{Sweep(300, 1800, 0.5f, 20), 0.0}, {Notes({{0.0, 96, 0.3f, 0.5f}, {0.05, 103, 0.3f, 0.4f}}, kGlass), 0.42}},
                0.55f);
    }
    // --- the furniture editor ---
    else if (n == "Set") {
        b = Mix({{Thud(140, 0.14f), 0.0}, {Click(2500, 0.02f, 19), 0.01}}, 0.6f);
    } else if (n == "Remove") {
        b = Mix({{Blip(800, 300, 0.12f), 0.0}, {Whoosh(0.15f, 800, 1500, 600, 20), 0.02}}, 0.55f);
    } else if (n == "DeleteAll") {
        // With these values the band falls all the way, 2000 to 1200 to 300 Hz, instead of rising
        // first. The thud lands at 0.34, when the air is down to about a fifth of its envelope.
        b = Mix({{Whoosh(0.4f, 2000, 1200, 300, 21), 0.0}, {Thud(110, 0.18f), 0.34}}, 0.6f);
    } else if (n == "TouchSlot") {
        b = Struck(Midi(93), 0.08, kGlass);
        Finish(b, 0.45f);
    }
    // --- the mission ---
    else if (n == "GetItem") {
        b = Notes({{0.0, 88, 0.3f, 0.7f}, {0.06, 95, 0.35f, 0.8f}}, kGlass);
        Finish(b, 0.6f, 0.002, 0.1);
    } else if (n == "Clear") {
        // A rising C major arpeggio, then the chords F, G and C at 0.45, 0.7 and 0.95: a plain
        // cadence that comes to rest on the long last chord.
        b = Notes({{0.0, 72, 0.5f, 0.6f}, {0.1, 76, 0.5f, 0.6f}, {0.2, 79, 0.5f, 0.6f}, {0.3, 84, 0.5f, 0.7f},
                   {0.45, 77, 0.4f, 0.45f}, {0.45, 81, 0.4f, 0.45f}, {0.45, 84, 0.4f, 0.45f},
                   {0.7, 79, 0.4f, 0.45f}, {0.7, 83, 0.4f, 0.45f}, {0.7, 86, 0.4f, 0.45f},
                   {0.95, 84, 1.0f, 0.5f}, {0.95, 88, 1.0f, 0.5f}, {0.95, 91, 1.0f, 0.5f}, {0.95, 96, 1.0f, 0.45f}},
                  kBell);
        Add(b, Notes({{0.97, 103, 0.6f, 0.15f}, {1.05, 108, 0.5f, 0.1f}}, kGlass), 0);
        b.resize(Frames(2.0), 0.0f);
        Finish(b, 0.7f, 0.002, 0.4);
    } else if (n == "ShowTarget") {
        b = Notes({{0.0, 81, 0.7f, 0.8f}, {0.25, 77, 0.65f, 0.8f}}, kBell);
        b.resize(Frames(0.9), 0.0f);
        Finish(b, 0.6f, 0.002, 0.2);
    }
    // --- the shop's purchase ---
    else if (n == "Buy") {
        // The four quick notes spell a D major chord, the key of the Shop loop, and the coin
        // follows at 0.12 while they still ring.
        b = Mix({{Notes({{0.0, 86, 0.3f, 0.5f}, {0.03, 90, 0.3f, 0.5f}, {0.06, 93, 0.3f, 0.5f}, {0.09, 98, 0.35f, 0.5f}},
                        kGlass),
                  0.0},
                 {Coin(Midi(88), 0.3f), 0.12}},
                0.6f);
    }
    return b;
}

}  // namespace purr::sounds
