// Sources, the listener and the mixer: how long a sound plays on the silent output, what the
// event log hears, gains, distance and pan in the mix, resampling, and the SDL output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/diag/EventLog.h"
#include "platform/scene/Engine.h"

using namespace purr::platform;

namespace {

// Plays generated clips through AudioSource components and checks them by whether the source still
// plays, by the event log, and by the samples the mixer writes. With no device open, engine steps
// move the sounds along in silence, and a direct call to Mix renders the same voices and moves
// them on as well. Most clips hold one constant level, so an output sample shows the gain
// directly. Only the last test opens an output device.
constexpr float kStep = 1.0f / 60.0f;

// Mono, with the sample count rounded rather than cut: 7/60 s at 44100 Hz is 5145 samples, and a
// product just below that would otherwise lose one.
AudioClipRef Constant(const char* name, int rate, double seconds, float value = 0.5f) {
    return AudioClip::FromFloat(name, rate, 1, std::vector<float>(static_cast<size_t>(std::lround(seconds * rate)), value));
}

class AudioTest : public ::testing::Test {
protected:
    // The log is shared by the whole process, so entries from an earlier test would be counted
    // here.
    AudioTest() { EventLog::Clear(); }
    AudioSource& Source(const char* name = "speaker") {
        return engine.CreateGameObject(name).AddComponent<AudioSource>();
    }
    // Frames during which `src` reports playing, stepping until it stops (at most `limit`).
    int FramesPlaying(const AudioSource& src, int limit = 1000) {
        int n = 0;
        // Counts before stepping, so a sound that lasts n steps gives n. The limit ends the loop
        // for a sound that never stops.
        while (src.IsPlaying() && n < limit) {
            ++n;
            engine.Step(kStep);
        }
        return n;
    }
    // One block of the mix, left and right of its first frame.
    std::pair<float, float> MixFirstFrame(int frames = 64) {
        // Left and right alternate, two floats to a frame. The whole block is consumed, so a
        // second call hears the sound further on.
        std::vector<float> out(2 * static_cast<size_t>(frames));
        mixer().Mix(out.data(), frames);
        return {out[0], out[1]};
    }
    AudioMixer& mixer() { return engine.Service<AudioMixer>(); }

    // Declared before the engine that refers to it, so it outlives it.
    ManualClock clock;
    Engine engine{clock, 3};
};

TEST_F(AudioTest, ASoundPlaysForExactlyItsClipsLength) {
    struct Case {
        int rate;
        double seconds;
        int frames;  // of 1/60 s
    } cases[] = {{48000, 0.5, 30}, {22050, 0.25, 15}, {32000, 0.3, 18}, {44100, 7.0 / 60.0, 7}};
    for (const auto& c : cases) {
        AudioSource& src = Source();
        src.PlayOneShot(Constant("c", c.rate, c.seconds));
        EXPECT_TRUE(src.IsPlaying()) << "playing from the moment it starts";
        // The clip's own rate must not change its duration: half a second is 30 frames whatever
        // the rate.
        EXPECT_EQ(FramesPlaying(src), c.frames) << c.seconds << " s at " << c.rate << " Hz";
    }
}

TEST_F(AudioTest, ALoopPlaysOnUntilStoppedAndStopSilencesOneShotsToo) {
    AudioSource& src = Source();
    src.clip = Constant("loop", 48000, 0.1);
    src.loop = true;
    src.Play();
    // Two seconds long, so it is still sounding after the half second of steps below. A voice
    // count of zero then proves that Stop ended it along with the loop.
    src.PlayOneShot(Constant("shot", 48000, 2.0));
    for (int i = 0; i < 30; ++i) engine.Step(kStep);
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_GT(src.Time(), 0.0);
    EXPECT_LT(src.Time(), 0.1) << "the loop's time wraps";
    src.Stop();
    EXPECT_FALSE(src.IsPlaying());
    EXPECT_EQ(mixer().VoiceCount(), 0);
}

TEST_F(AudioTest, IsPlayingCoversOneShotsAndEndsWithTheSource) {
    AudioSource& src = Source();
    src.PlayOneShot(Constant("a", 48000, 1.0));
    EXPECT_TRUE(src.IsPlaying());
    engine.Destroy(&src.gameObject());
    // A step is allowed for the removal, while disabling, below, is checked with no step in
    // between.
    engine.Step(kStep);
    EXPECT_EQ(mixer().VoiceCount(), 0) << "a destroyed source falls silent";

    AudioSource& other = Source();
    other.PlayOneShot(Constant("b", 48000, 1.0));
    other.gameObject().SetActive(false);
    EXPECT_FALSE(other.IsPlaying()) << "a disabled source falls silent";
    other.PlayOneShot(Constant("b", 48000, 1.0));
    EXPECT_FALSE(other.IsPlaying()) << "and does not start while disabled";
}

TEST_F(AudioTest, TheEventLogHearsEachStartWithItsKind) {
    AudioSource& src = Source();
    src.logKind = "music";
    src.clip = Constant("Tune", 48000, 1.0);
    src.Play();
    src.PlayOneShot(Constant("Meow", 48000, 0.2), 1.0f, "voice");
    // A null clip is accepted but starts nothing and logs nothing, which leaves two events for
    // three calls.
    src.PlayOneShot(nullptr);
    const auto events = EventLog::Drain();
    // Play logs under the source's logKind; a kind passed to PlayOneShot replaces it for that one
    // sound.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, "music");
    EXPECT_EQ(events[0].name, "Tune");
    EXPECT_EQ(events[1].kind, "voice");
    EXPECT_EQ(events[1].name, "Meow");
}

TEST_F(AudioTest, TheMixTakesVolumeDistanceAndSideIntoAccount) {
    GameObject& ear = engine.CreateGameObject("ear");
    ear.AddComponent<AudioListener>();
    // Expected values are the clip's 0.5 times volume times the placed gain. At distance 4 that
    // gain is 1/4, and a blend of one half mixes it with the flat 1 to 0.625, giving 0.3125.
    struct Case {
        const char* what;
        glm::vec3 at;
        float blend, volume;
        float left, right;
    } cases[] = {
        {"flat sound ignores place", {9, 0, 0}, 0.0f, 1.0f, 0.5f, 0.5f},
        {"volume scales", {0, 0, 1}, 1.0f, 0.5f, 0.25f, 0.25f},
        {"inside min distance: full", {0, 0, 0.5f}, 1.0f, 1.0f, 0.5f, 0.5f},
        {"twice the min distance: half", {0, 0, 2}, 1.0f, 1.0f, 0.25f, 0.25f},
        {"to the right: right only", {1, 0, 0}, 1.0f, 1.0f, 0.0f, 0.5f},
        {"to the left: left only", {-1, 0, 0}, 1.0f, 1.0f, 0.5f, 0.0f},
        {"half placed, far: between", {0, 0, 4}, 0.5f, 1.0f, 0.3125f, 0.3125f},
    };
    for (const auto& c : cases) {
        AudioSource& src = Source();
        src.transform().SetPosition(c.at);
        src.spatialBlend = c.blend;
        src.volume = c.volume;
        // Made at the mixer's own rate, so resampling plays no part in the first frame.
        src.PlayOneShot(Constant("dc", AudioMixer::kSilentRate, 0.1));
        auto [l, r] = MixFirstFrame();
        EXPECT_NEAR(l, c.left, 1e-4) << c.what;
        EXPECT_NEAR(r, c.right, 1e-4) << c.what;
        // The 0.1 s clip is still sounding here and would add to the next case's mix.
        engine.Destroy(&src.gameObject());
        engine.Step(kStep);
    }
}

TEST_F(AudioTest, ClipsOfAnyRateAndFormatLastTheirLengthInTheMix) {
    // 100 samples at half the rate fill 200 output frames, and 300 stereo values make 150 frames.
    // The int16 value 16384 is 0.5 of full scale, so all cases share one level.
    struct Case {
        const char* what;
        AudioClipRef clip;
        int outputFrames;
    } cases[] = {
        {"float at half the rate", Constant("f", AudioMixer::kSilentRate / 2, 100.0 / 24000), 200},
        {"int16 stereo at the rate", AudioClip::FromInt16("i", AudioMixer::kSilentRate, 2, std::vector<std::int16_t>(300, 16384)), 150},
        {"made on first use", AudioClip::FromGenerator("g", AudioMixer::kSilentRate, 1, [] { return std::vector<float>(120, 0.5f); }), 120},
        {"made on first use, kept at 16 bits",
         AudioClip::FromGenerator("g16", AudioMixer::kSilentRate, 1, [] { return std::vector<float>(120, 0.5f); }, true), 120},
    };
    for (const auto& c : cases) {
        AudioSource& src = Source();
        src.PlayOneShot(c.clip);
        // Longer than the longest case, so the block also holds the silence after the clip and the
        // source has finished by the end.
        std::vector<float> out(2 * 400);
        mixer().Mix(out.data(), 400);
        int sounding = 0;
        // The level is never zero within a clip, so non-zero left samples count its length.
        for (int i = 0; i < 400; ++i) sounding += out[2 * static_cast<size_t>(i)] != 0.0f;
        EXPECT_EQ(sounding, c.outputFrames) << c.what;
        EXPECT_NEAR(out[2], 0.5f, 1e-3) << c.what;
        EXPECT_FALSE(src.IsPlaying()) << c.what;
    }
}

TEST(AudioClipTest, AMadeClipKeptAt16BitsRoundsToTheNearestStepAndClampsAtFullScale) {
    const std::vector<float> made = {0.0f, 0.3f, -0.3f, 0.4f / 32768.0f, 0.6f / 32768.0f, 1.0f, 1.5f, -1.0f, -1.5f};
    const auto clip = AudioClip::FromGenerator("g16", 32000, 1, [&] { return made; }, true);
    EXPECT_TRUE(clip->IsInt16()) << "the mixer asks before the samples are made";
    ASSERT_EQ(clip->Frames(), made.size());
    const float step = 1.0f / 32768.0f;
    for (std::size_t i = 0; i < made.size(); ++i) {
        // Full scale is not symmetric: the top value is 32767, one step short of 1, while -1 is
        // exactly -32768.
        const float want = std::clamp(made[i], -1.0f, 32767.0f / 32768.0f);
        // Half a step is the most that rounding to nearest can be off.
        EXPECT_NEAR(clip->Sample(i), want, step * 0.5f + 1e-9f) << "sample " << i << " made as " << made[i];
    }
    // 0.4 of a step rounds down to 0 and 0.6 rounds up to 1; cutting the fraction off would make
    // both 0.
    EXPECT_EQ(clip->Int16Data()[3], 0);
    EXPECT_EQ(clip->Int16Data()[4], 1);
    EXPECT_EQ(clip->Int16Data()[6], 32767) << "above full scale is clamped, not wrapped";
    EXPECT_EQ(clip->Int16Data()[8], -32768);
}

TEST_F(AudioTest, TheMostRecentlyEnabledListenerHears) {
    GameObject& a = engine.CreateGameObject("a");
    a.AddComponent<AudioListener>();
    GameObject& b = engine.CreateGameObject("b");
    b.transform().SetPosition({10, 0, 0});
    b.AddComponent<AudioListener>();
    AudioSource& src = Source();
    src.spatialBlend = 1;
    src.PlayOneShot(Constant("dc", AudioMixer::kSilentRate, 1.0));
    // Ten times the minimum distance leaves a tenth of 0.5. The source lies on b's negative x
    // side, so all of it goes left.
    EXPECT_NEAR(MixFirstFrame().first, 0.05f, 1e-4) << "b is 10 away and hears it on its left";
    b.SetActive(false);
    EXPECT_NEAR(MixFirstFrame().first, 0.5f, 1e-4) << "back to a, at the source";
}

TEST_F(AudioTest, TheSdlOutputTakesTheMixAsFramesRun) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!mixer().OpenDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    AudioSource& src = Source();
    // Slightly longer than one step of 1/60 s. It can be over after a single step only because the
    // device is filled ahead by its latency.
    src.PlayOneShot(Constant("a", 48000, 0.02));
    engine.Step(kStep);
    EXPECT_GE(mixer().FramesSent(), static_cast<std::uint64_t>(AudioMixer::kDeviceLatencyFrames));
    EXPECT_FALSE(src.IsPlaying()) << "the first top-up already rendered the whole short clip";
}

}  // namespace
