// The synthesized sounds: every path the game names has one, each has a sensible length and a
// healthy level without clicks at its ends, the cats differ in pitch and length the way their
// voices say, and the music loops join without a seam. Set PURR_SOUND_DIR to also get every
// sound as a WAV file there, for listening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/sounds/Sounds.h"
#include "content/sounds/Wav.h"
#include "platform/resources/Resources.h"

using namespace purr;

namespace {

std::vector<float> Samples(const platform::AudioClip& c) {
    std::vector<float> s(c.Frames());
    for (size_t i = 0; i < s.size(); ++i) s[i] = c.Sample(i);
    return s;
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

// The squares are summed in double, so that long clips do not lose small values to rounding. The
// samples must not be empty, as their count is the divisor.
float Rms(const std::vector<float>& s) {
    double a = 0;
    for (float x : s) a += static_cast<double>(x) * x;
    return static_cast<float>(std::sqrt(a / static_cast<double>(s.size())));
}

// The strongest period in the loudest tenth of a second, by autocorrelation, as a frequency.
float Pitch(const platform::AudioClip& c, float lo, float hi) {
    const auto s = Samples(c);
    // The window moves on by a quarter of its length, so a loud part across a border is still
    // caught. The clip must be longer than one window, or no position is examined.
    const size_t win = static_cast<size_t>(c.SampleRate() / 10);
    size_t best = 0;
    double bestEnergy = -1;
    for (size_t at = 0; at + win < s.size(); at += win / 4) {
        double e = 0;
        for (size_t i = at; i < at + win; ++i) e += static_cast<double>(s[i]) * s[i];
        if (e > bestEnergy) bestEnergy = e, best = at;
    }
    // A high frequency has a short period, so hi gives the smallest lag and lo the largest. At
    // 32000 samples per second, 300 to 1500 Hz means lags 21 to 106, and a best lag of 64 reads as
    // 500 Hz.
    const int minLag = static_cast<int>(c.SampleRate() / hi), maxLag = static_cast<int>(c.SampleRate() / lo);
    int bestLag = minLag;
    double bestCorr = -1e9;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        // The sum is not normalized: longer lags have fewer products. This favours the basic
        // period over its multiples, which match almost as well and would give a pitch an octave
        // or more too low.
        double r = 0;
        for (size_t i = best; i + static_cast<size_t>(lag) < best + win; ++i) r += static_cast<double>(s[i]) * s[i + lag];
        if (r > bestCorr) bestCorr = r, bestLag = lag;
    }
    return static_cast<float>(c.SampleRate()) / static_cast<float>(bestLag);
}

TEST(Synth, EveryNamedSoundExistsWithASensibleLengthAndLevel) {
    sounds::RegisterSounds();
    // A path takes the limits of the prefix it begins with. The prefixes do not overlap, so the
    // order of the rows does not matter, but a new folder of sounds needs a row.
    struct Range {
        std::string prefix;
        double minSeconds, maxSeconds;
        float minRms;
    } ranges[] = {{"Voices/", 0.25, 2.0, 0.05f}, {"SE/", 0.05, 2.0, 0.02f},   {"Sounds/Drink", 1.0, 3.0, 0.02f},
                  {"Sounds/Rain", 5.0, 10.0, 0.05f}, {"Music/", 14.0, 30.0, 0.05f}};
    std::vector<std::string> paths;
    for (const auto& v : sounds::VoiceNames()) paths.push_back("Voices/" + v);
    paths.push_back("Voices/Purr");
    for (const auto& e : sounds::EffectNames()) paths.push_back(sounds::EffectPath(e));
    for (const char* p : {"Sounds/Drink", "Sounds/Rain"}) paths.push_back(p);
    for (const char* loop : {"Day", "Night", "Making", "Shop", "Mission", "Online"}) paths.push_back(std::string("Music/") + loop);
    // Catches a sound added to the registry but not to this list, which would otherwise go
    // unchecked.
    EXPECT_EQ(paths.size(), sounds::SoundPaths().size()) << "every sound is one of these";

    const char* dir = std::getenv("PURR_SOUND_DIR");
    if (dir) std::filesystem::create_directories(dir);
    for (const std::string& path : paths) {
        auto clip = platform::Resources::Load<platform::AudioClip>(path);
        ASSERT_TRUE(clip) << path;
        const Range* r = nullptr;
        for (const auto& range : ranges)
            if (path.rfind(range.prefix, 0) == 0) r = &range;
        // Stops the test for a path without a matching row, because r is dereferenced next.
        ASSERT_TRUE(r) << path;
        EXPECT_GE(clip->Length(), r->minSeconds) << path;
        EXPECT_LE(clip->Length(), r->maxSeconds) << path;
        const auto s = Samples(*clip);
        // Needed besides the level checks: std::max in Peak keeps the old value when compared with
        // NaN, so a broken sample could pass there unnoticed.
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x); })) << path;
        EXPECT_GT(Peak(s), 0.4f) << path;
        EXPECT_LE(Peak(s), 0.9f) << path << " leaves headroom for overlaps";
        EXPECT_GT(Rms(s), r->minRms) << path;
        // Music is exempt because it loops and need not begin or end near zero. Its join is tested
        // separately.
        if (path.rfind("Music/", 0) != 0) {
            EXPECT_LT(std::abs(s.front()), 0.02f) << path << " starts without a click";
            EXPECT_LT(std::abs(s.back()), 0.02f) << path << " ends without a click";
        }
        if (dir) {
            std::string file = path;
            // Slashes become underscores so that all files land in one folder: Voices/Purr is
            // written as Voices_Purr.wav.
            std::replace(file.begin(), file.end(), '/', '_');
            EXPECT_TRUE(sounds::WriteWav(std::filesystem::path(dir) / (file + ".wav"), *clip));
        }
    }
}

TEST(Synth, KittensAreHigherAndShorterThanGrownCatsAndTheLionIsLowest) {
    auto clip = [](const char* name) { return sounds::Clip(std::string("Voices/") + name); };
    // The search band must contain the expected pitch, as Pitch cannot answer much outside it.
    // Kitten and adult share one band, so their difference comes from the sounds and not from the
    // limits.
    const float kitten = Pitch(*clip("Cat2"), 300, 1500), adult = Pitch(*clip("Cat1"), 300, 1500);
    const float tom = Pitch(*clip("Cat8"), 200, 1500), lion = Pitch(*clip("Lion2"), 50, 400);
    // The margins are ratios, since pitch is heard that way: for an adult at 500 Hz the kitten
    // must be above 600 Hz.
    EXPECT_GT(kitten, adult * 1.2f);
    EXPECT_GT(adult, tom * 1.2f);
    EXPECT_GT(tom, lion * 2.0f);
    EXPECT_LT(clip("Cat2")->Length(), clip("Cat1")->Length());
    EXPECT_LT(clip("Cat9")->Length(), clip("Cat3")->Length());
}

TEST(Synth, MusicLoopsJoinWithoutASeam) {
    for (const char* loop : {"Music/Day", "Music/Night", "Music/Online"}) {
        const auto s = Samples(*sounds::Clip(loop));
        float largestStep = 0;
        // The largest step between neighbouring samples serves as the measure for the jump from
        // last to first, so the limit adapts to each loop.
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << loop << ": the jump back is like any other step";
        // The loop's end is not silence: the last half second still sounds as the music does.
        std::vector<float> tail(s.end() - 16000, s.end());
        // A fade to silence at the end would pass the step check if the start were quiet too, but
        // it would be heard as a gap on each repeat.
        EXPECT_GT(Rms(tail), 0.25f * Rms(s)) << loop;
    }
}

}  // namespace
