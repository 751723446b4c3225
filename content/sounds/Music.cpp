// The music loops and the rain: the day and night pieces of the home, one each for creation, the
// shop and editors, the mission and the online room. Each loop is eight bars in a major
// pentatonic key: a marimba tune over a soft pad, a marimba arpeggio, a round bass and light percussion (the night loop trades
// the marimba for a gentle vibraphone and drops the drums). Loops are rendered with their tails
// folded back onto their start, so they repeat without a seam.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "content/sounds/Recipes.h"

namespace purr::sounds {

namespace {

struct Note {
    float beat, beats;
    float midi;
};

// "E5:1 G5:1.5 r:0.5 | ..." → notes; bars ("|") are only for the reader.
std::vector<Note> Tune(const std::string& text) {
    static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    std::vector<Note> out;
    std::istringstream in(text);
    std::string tok;
    float beat = 0;
    while (in >> tok) {
        if (tok == "|") continue;
        const auto colon = tok.find(':');
        const float beats = std::stof(tok.substr(colon + 1));
        const std::string pitch = tok.substr(0, colon);
        if (pitch != "r") {
            int semi = kSemis[pitch[0] - 'A'];
            size_t k = 1;
            if (pitch[k] == '#') ++semi, ++k;
            if (pitch[k] == 'b') --semi, ++k;
            const int octave = pitch[k] - '0';
            out.push_back({beat, beats, static_cast<float>(12 * (octave + 1) + semi)});
        }
        beat += beats;
    }
    return out;
}

struct Bar {
    std::vector<float> pad;  // MIDI notes held for the bar
    float bass;              // root
};

struct Piece {
    float bpm;
    std::vector<Bar> bars;
    std::string melody;
    bool vibes = false;     // vibraphone instead of marimba for the tune
    float tuneGain = 0.5f, arpGain = 0.18f, padGain = 0.12f, bassGain = 0.3f;
    float shakerGain = 0.05f, kickGain = 0.25f, clapGain = 0.0f;
    bool kickOnThree = false, bassSyncopated = false;
    float reverb = 0.18f;
    std::uint32_t seed = 1;
};

// Soft, slightly detuned triangle-ish tones, slow in and out.
void AddPad(Buffer& b, float midi, double at, float seconds, float gain) {
    const float f = Midi(midi);
    const float length = seconds + 0.5f;
    Buffer n(Frames(length));
    for (size_t i = 0; i < n.size(); ++i) {
        const float t = TimeOf(i);
        float s = 0;
        for (float detune : {0.997f, 1.003f}) {
            const float p = kTwoPi * f * detune * t;
            s += std::sin(p) + std::sin(3 * p) / 9.0f + std::sin(5 * p) / 25.0f;
        }
        n[i] = s * 0.5f * Envelope(t, length, 0.35f, 0.6f);
    }
    Add(b, n, at, gain);
}

void AddVibes(Buffer& b, float midi, double at, float gain) {
    const float f = Midi(midi);
    Buffer n(Frames(2.2));
    for (size_t i = 0; i < n.size(); ++i) {
        const float t = TimeOf(i);
        const float p = kTwoPi * f * t;
        n[i] = (std::sin(p) + 0.12f * std::sin(4 * p) * std::exp(-t / 0.2f)) * std::exp(-t / 0.9f) *
               (0.8f + 0.2f * std::sin(kTwoPi * 5.0f * t)) * std::min(1.0f, t / 0.004f);
    }
    Add(b, n, at, gain);
}

void AddBass(Buffer& b, float midi, double at, float gain) {
    const float f = Midi(midi);
    Buffer n(Frames(0.6));
    for (size_t i = 0; i < n.size(); ++i) {
        const float t = TimeOf(i);
        const float p = kTwoPi * f * t;
        n[i] = (std::sin(p) + 0.3f * std::sin(2 * p)) * std::exp(-t / 0.35f) * std::min(1.0f, t / 0.005f);
    }
    Add(b, n, at, gain);
}

void AddShaker(Buffer& b, double at, float gain, Rng& rng) {
    Buffer n(Frames(0.06));
    Biquad hp;
    hp.Highpass(5500, 0.7f);
    for (size_t i = 0; i < n.size(); ++i) {
        const float t = TimeOf(i);
        n[i] = hp.Run(rng.Bipolar()) * std::min(1.0f, t / 0.004f) * std::exp(-t / 0.018f);
    }
    Add(b, n, at, gain);
}

void AddKick(Buffer& b, double at, float gain) {
    Buffer n(Frames(0.2));
    double phase = 0;
    for (size_t i = 0; i < n.size(); ++i) {
        const float t = TimeOf(i);
        phase += static_cast<double>(45.0f + 60.0f * std::exp(-t / 0.03f)) / kRate;
        n[i] = std::sin(static_cast<float>(phase) * kTwoPi) * std::exp(-t / 0.09f) * std::min(1.0f, t / 0.002f);
    }
    Add(b, n, at, gain);
}

void AddClap(Buffer& b, double at, float gain, Rng& rng) {
    Buffer n(Frames(0.15));
    Biquad band;
    band.Bandpass(1500, 1.0f);
    for (size_t i = 0; i < n.size(); ++i) {
        const float t = TimeOf(i);
        // Three hands a few milliseconds apart, then the room.
        const float bursts = std::exp(-std::fmod(std::min(t, 0.03f), 0.01f) / 0.002f) * (t < 0.03f ? 1.0f : 0.0f);
        n[i] = band.Run(rng.Bipolar()) * (bursts + 0.6f * std::exp(-t / 0.05f));
    }
    Add(b, n, at, gain);
}

// A small Schroeder room: four combs into two all-passes.
// Four damped combs summed, then two all-passes, added under the dry sound. Sample by sample in
// one pass: each filter only looks back, so no second buffer of the whole piece is needed.
void AddRoom(Buffer& b, float wet) {
    struct Comb {
        Buffer line;
        size_t k = 0;
        float damp = 0;
    };
    struct Pass {
        Buffer line;
        size_t k = 0;
    };
    Comb combs[] = {{Buffer(810, 0.0f)}, {Buffer(862, 0.0f)}, {Buffer(927, 0.0f)}, {Buffer(984, 0.0f)}};
    Pass passes[] = {{Buffer(404, 0.0f)}, {Buffer(320, 0.0f)}};
    for (size_t i = 0; i < b.size(); ++i) {
        float out = 0.0f;
        for (Comb& c : combs) {
            const float y = c.line[c.k];
            c.damp += 0.35f * (y - c.damp);
            c.line[c.k] = b[i] + 0.78f * c.damp;
            out += y * 0.25f;
            c.k = (c.k + 1) % c.line.size();
        }
        for (Pass& p : passes) {
            const float x = out, z = p.line[p.k];
            const float y = -0.5f * x + z;
            p.line[p.k] = x + 0.5f * y;
            out = y;
            p.k = (p.k + 1) % p.line.size();
        }
        b[i] += wet * out;
    }
}

Buffer Render(const Piece& p) {
    const double beat = 60.0 / p.bpm;
    const double barLen = 4 * beat;
    const double loopLen = barLen * static_cast<double>(p.bars.size());
    const size_t loopFrames = Frames(loopLen);
    Buffer b(Frames(loopLen + 3.0), 0.0f);
    Rng rng(p.seed);

    for (size_t bar = 0; bar < p.bars.size(); ++bar) {
        const double t0 = barLen * static_cast<double>(bar);
        const Bar& chord = p.bars[bar];
        for (float m : chord.pad) AddPad(b, m, t0, static_cast<float>(barLen), p.padGain);
        // The marimba walks up and down the chord in eighths, an octave above the pad.
        for (int e = 0; e < 8; ++e) {
            static const int kWalk[] = {0, 1, 2, 1, 0, 1, 2, 1};
            const float m = chord.pad[static_cast<size_t>(kWalk[e]) % chord.pad.size()] + 12;
            const float accent = (e % 2 == 0) ? 1.0f : 0.7f;
            Add(b, Struck(Midi(m), 0.5, kMarimba), t0 + e * beat / 2, p.arpGain * accent);
        }
        AddBass(b, chord.bass, t0, p.bassGain);
        AddBass(b, chord.bass + 7, t0 + 2 * beat, p.bassGain * 0.8f);
        if (p.bassSyncopated) AddBass(b, chord.bass + 12, t0 + 3.5 * beat, p.bassGain * 0.6f);
        for (int e = 0; e < 8 && p.shakerGain > 0; ++e)
            AddShaker(b, t0 + e * beat / 2, p.shakerGain * ((e % 2) ? 1.0f : 0.6f), rng);
        if (p.kickGain > 0) {
            AddKick(b, t0, p.kickGain);
            if (p.kickOnThree) AddKick(b, t0 + 2 * beat, p.kickGain * 0.8f);
        }
        if (p.clapGain > 0) {
            AddClap(b, t0 + beat, p.clapGain, rng);
            AddClap(b, t0 + 3 * beat, p.clapGain, rng);
        }
    }
    for (const Note& n : Tune(p.melody)) {
        const double at = n.beat * beat;
        if (p.vibes)
            AddVibes(b, n.midi, at, p.tuneGain);
        else
            Add(b, Struck(Midi(n.midi), std::max(0.6, n.beats * beat + 0.3), kMarimba), at, p.tuneGain);
    }
    AddRoom(b, p.reverb);
    // Fold what rings past the end onto the start: the loop's seam is then the music itself.
    for (size_t i = loopFrames; i < b.size(); ++i) b[i - loopFrames] += b[i];
    b.resize(loopFrames);
    Finish(b, 0.6f, 0, 0);
    return b;
}

Piece Day() {
    Piece p;
    p.bpm = 96;
    const Bar C{{55, 60, 64}, 48}, Am{{57, 60, 64}, 45}, F{{53, 57, 60}, 41}, G{{55, 59, 62}, 43};
    p.bars = {C, Am, F, G, C, Am, F, G};
    p.melody =
        "E5:1 G5:1 A5:1 G5:1 | E5:1.5 D5:0.5 C5:1 D5:1 | C5:1 D5:1 E5:1 G5:1 | A5:2 G5:1 r:1 | "
        "E5:1 G5:1 C6:1 A5:1 | G5:1.5 E5:0.5 D5:1 E5:1 | C5:1 D5:1 E5:1 D5:1 | D5:3 r:1";
    p.seed = 801;
    return p;
}

Piece Night() {
    Piece p;
    p.bpm = 72;
    const Bar F{{53, 57, 60}, 41}, Dm{{50, 53, 57}, 38}, Bb{{50, 53, 58}, 46}, C{{52, 55, 60}, 36};
    p.bars = {F, Dm, Bb, F, F, Dm, Bb, C};
    p.melody =
        "A4:2 C5:1 D5:1 | C5:3 r:1 | D5:1.5 C5:0.5 A4:2 | G4:3 r:1 | "
        "A4:1 C5:1 F5:2 | D5:2 C5:1 A4:1 | G4:2 A4:1 C5:1 | G4:3 r:1";
    p.vibes = true;
    p.tuneGain = 0.4f;
    p.arpGain = 0.08f;
    p.padGain = 0.16f;
    p.bassGain = 0.22f;
    p.shakerGain = 0;
    p.kickGain = 0;
    p.reverb = 0.3f;
    p.seed = 802;
    return p;
}

Piece Online() {
    Piece p;
    p.bpm = 120;
    const Bar G{{55, 59, 62}, 43}, Em{{52, 55, 59}, 40}, C{{52, 55, 60}, 36}, D{{54, 57, 62}, 38};
    p.bars = {G, Em, C, D, G, Em, C, D};
    p.melody =
        "B5:0.5 D6:0.5 E6:0.5 D6:0.5 B5:1 G5:1 | A5:0.5 B5:0.5 A5:0.5 G5:0.5 E5:1 D5:1 | "
        "E5:0.5 G5:0.5 A5:0.5 B5:0.5 D6:1 B5:1 | A5:1.5 G5:0.5 A5:1 r:1 | "
        "B5:0.5 D6:0.5 E6:0.5 G6:0.5 E6:1 D6:1 | B5:0.5 A5:0.5 G5:0.5 A5:0.5 B5:1 D6:1 | "
        "E6:0.5 D6:0.5 B5:0.5 A5:0.5 G5:1 E5:1 | D5:1 E5:0.5 G5:0.5 A5:1 r:1";
    p.tuneGain = 0.45f;
    p.arpGain = 0.16f;
    p.shakerGain = 0.08f;
    p.kickGain = 0.35f;
    p.kickOnThree = true;
    p.clapGain = 0.12f;
    p.bassSyncopated = true;
    p.reverb = 0.12f;
    p.seed = 803;
    return p;
}

// Creation: an unhurried welcome, marimba over pad and shaker, no drums.
Piece Making() {
    Piece p;
    p.bpm = 84;
    const Bar F{{53, 57, 60}, 41}, Dm{{50, 53, 57}, 38}, Bb{{50, 53, 58}, 46}, C{{52, 55, 60}, 36};
    p.bars = {F, Dm, Bb, C, F, Dm, Bb, C};
    p.melody =
        "C5:1 A4:1 C5:1 D5:1 | F5:2 D5:1 C5:1 | D5:1 C5:1 A4:1 G4:1 | A4:2 G4:1 r:1 | "
        "C5:1 A4:1 C5:1 F5:1 | G5:1.5 F5:0.5 D5:2 | D5:1 C5:1 A4:1 C5:1 | G4:3 r:1";
    p.tuneGain = 0.45f;
    p.arpGain = 0.12f;
    p.padGain = 0.14f;
    p.bassGain = 0.24f;
    p.shakerGain = 0.04f;
    p.kickGain = 0;
    p.reverb = 0.24f;
    p.seed = 804;
    return p;
}

// The shop and the editors: a bouncy browse in D.
Piece Shop() {
    Piece p;
    p.bpm = 108;
    const Bar D{{50, 54, 57}, 38}, Bm{{50, 54, 59}, 47}, G{{50, 55, 59}, 43}, A{{52, 57, 61}, 45};
    p.bars = {D, Bm, G, A, D, Bm, G, A};
    p.melody =
        "F#5:0.5 A5:0.5 B5:1 A5:0.5 F#5:0.5 E5:1 | D5:0.5 E5:0.5 F#5:1 B4:1 D5:1 | "
        "E5:0.5 F#5:0.5 A5:1 B5:0.5 A5:0.5 F#5:1 | E5:2 A4:1 r:1 | "
        "F#5:0.5 A5:0.5 D6:1 B5:0.5 A5:0.5 F#5:1 | E5:0.5 F#5:0.5 D5:1 B4:1 D5:1 | "
        "E5:0.5 D5:0.5 B4:1 A4:0.5 B4:0.5 D5:1 | E5:3 r:1";
    p.tuneGain = 0.45f;
    p.arpGain = 0.14f;
    p.shakerGain = 0.07f;
    p.kickGain = 0.22f;
    p.clapGain = 0.06f;
    p.reverb = 0.14f;
    p.seed = 805;
    return p;
}

// The collecting course: on the move in A, the bass pushing ahead.
Piece Mission() {
    Piece p;
    p.bpm = 116;
    const Bar A{{57, 61, 64}, 45}, Fsm{{54, 57, 61}, 42}, D{{54, 57, 62}, 38}, E{{56, 59, 64}, 40};
    p.bars = {A, Fsm, D, E, A, Fsm, D, E};
    p.melody =
        "E5:0.5 F#5:0.5 A5:1 E5:1 C#5:1 | B4:0.5 C#5:0.5 E5:1 F#5:1 r:1 | "
        "F#5:0.5 E5:0.5 C#5:1 A4:0.5 B4:0.5 C#5:1 | B4:2 E5:1 r:1 | "
        "E5:0.5 F#5:0.5 A5:1 B5:1 A5:1 | F#5:0.5 E5:0.5 C#5:1 E5:1 r:1 | "
        "F#5:1 E5:0.5 C#5:0.5 B4:1 C#5:1 | B4:3 r:1";
    p.tuneGain = 0.42f;
    p.arpGain = 0.15f;
    p.shakerGain = 0.08f;
    p.kickGain = 0.3f;
    p.kickOnThree = true;
    p.clapGain = 0.1f;
    p.bassSyncopated = true;
    p.reverb = 0.12f;
    p.seed = 806;
    return p;
}

}  // namespace

Buffer MakeMusic(std::string_view name) {
    if (name == "Night") return Render(Night());
    if (name == "Online") return Render(Online());
    if (name == "Making") return Render(Making());
    if (name == "Shop") return Render(Shop());
    if (name == "Mission") return Render(Mission());
    return Render(Day());
}

// Rain: a soft wash of filtered noise that breathes a little, and many small drops. The ends fade
// over the overlap the rain player leaves between passes.
Buffer MakeRain() {
    constexpr double kSeconds = 8.0;
    Buffer b(Frames(kSeconds));
    Rng rng(901);
    Biquad lp, hp;
    lp.Lowpass(3000, 0.7f);
    hp.Highpass(300, 0.7f);
    OnePole swell;
    swell.Cutoff(0.6f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float s = 0.8f + 0.2f * std::clamp(swell.Low(rng.Bipolar()) * 20.0f, -1.0f, 1.0f);
        b[i] = hp.Run(lp.Run(rng.Bipolar())) * 0.25f * s;
    }
    const int drops = static_cast<int>(kSeconds * 40);
    for (int k = 0; k < drops; ++k) {
        const float f = 1500 + 3000 * rng.Uniform();
        const float decay = 0.006f + 0.009f * rng.Uniform();
        Buffer d(Frames(0.05));
        for (size_t i = 0; i < d.size(); ++i) {
            const float t = TimeOf(i);
            d[i] = std::sin(kTwoPi * f * (1 + 0.3f * t / 0.05f) * t) * std::exp(-t / decay);
        }
        Add(b, d, (kSeconds - 0.06) * rng.Uniform(), 0.05f + 0.2f * rng.Uniform());
    }
    b.resize(Frames(kSeconds));
    Finish(b, 0.55f, 0.75, 0.75);
    return b;
}

}  // namespace purr::sounds
