// Particle effects headless: emission lasts the set duration, particles outlive it by their
// lifetime, loops go on, and an effect never draws from the game's random numbers.
#include <gtest/gtest.h>

#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"

using namespace purr::platform;

namespace {

// Steps an engine by hand in frames of a sixtieth of a second and checks what a particle effect
// still holds afterwards. Each effect test builds its own clock and engine, configures a
// ParticleEffect on a new object and reads it after a counted run of frames. The last test turns
// to the render settings, which follow the loaded scene.
constexpr float kStep = 1.0f / 60.0f;

// Equal minimum and maximum lifetimes make the time of death predictable, and the high particle
// cap keeps the counts below from being cut short.
ParticleSettings Steady(float rate, int burst) {
    ParticleSettings s;
    s.rate = rate;
    s.burst = burst;
    s.lifetimeMin = s.lifetimeMax = 2.0f;
    s.maxParticles = 10000;
    return s;
}

// The expected count is rate times duration plus the burst: 100 a second for 0.25 s and a burst of
// 10 give 35.
TEST(ParticleEffectTest, EmitsForItsDurationAndLivesOnForTheLifetime) {
    const struct {
        float duration, rate;
        int burst;
        int expected;
    } cases[] = {
        {0.5f, 100.0f, 0, 50},
        {0.25f, 100.0f, 10, 35},
        {0.8f, 0.0f, 24, 24},  // a burst alone, as the level-up stars
        {0.0f, 100.0f, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        ManualClock clock;
        Engine e(clock, 1);
        auto& fx = e.CreateGameObject("Stars").AddComponent<ParticleEffect>();
        fx.settings = Steady(c.rate, c.burst);
        fx.duration = c.duration;
        // Starts a fresh run once the settings and the duration are in place, so the count belongs
        // to these values.
        fx.Stop(true);
        fx.Play();
        for (int i = 0; i < 60; ++i) e.Step(kStep);  // one second: emission is over, nothing has died yet
        EXPECT_FALSE(fx.IsEmitting());
        // A frame at 100 particles a second is worth about 1.67 of them, so the count may be one
        // off through rounding.
        EXPECT_NEAR(static_cast<int>(fx.Particles().size()), c.expected, 1);
        // Together that is 160 frames, about 2.67 s, while a particle emitted at 0.5 s dies at 2.5
        // s.
        for (int i = 0; i < 100; ++i) e.Step(kStep);  // past the two-second lifetime of the last ones
        EXPECT_FALSE(fx.IsAlive());
    }
}

TEST(ParticleEffectTest, ALoopKeepsEmittingUntilStopped) {
    ManualClock clock;
    Engine e(clock, 1);
    auto& fx = e.CreateGameObject("Rain").AddComponent<ParticleEffect>();
    fx.settings = ParticleSettings::Rain();
    fx.duration = 0.5f;
    fx.loop = true;
    // Three seconds are six times the duration, so without the loop emission would be long over.
    for (int i = 0; i < 180; ++i) e.Step(kStep);
    EXPECT_TRUE(fx.IsEmitting());
    EXPECT_FALSE(fx.Particles().empty());
    fx.Stop();
    // Two seconds have to outlast the drops already falling; a longer rain lifetime would need
    // more frames here.
    for (int i = 0; i < 120; ++i) e.Step(kStep);
    EXPECT_FALSE(fx.IsAlive());
}

TEST(ParticleEffectTest, EffectsLeaveTheGameRandomNumbersAlone) {
    ManualClock clock;
    Engine quiet(clock, 42);
    // Both engines share the seed 42, so this first draw is what the busy engine must also give. A
    // single number taken by the effect would shift its sequence.
    const int a = quiet.Rand().Range(0, 1000000);
    Engine busy(clock, 42);
    auto& fx = busy.CreateGameObject("Hearts").AddComponent<ParticleEffect>();
    fx.settings = ParticleSettings::Hearts();
    for (int i = 0; i < 30; ++i) busy.Step(kStep);
    // Shows that the effect really emitted; otherwise the comparison after it would prove nothing.
    EXPECT_FALSE(fx.Particles().empty());
    EXPECT_EQ(busy.Rand().Range(0, 1000000), a);
}

TEST(RenderSettingsTest, EachSceneStartsFromTheDefaultLook) {
    ManualClock clock;
    Engine e(clock, 1);
    e.Scenes().Register("Night", [](Engine& engine) {
        RenderSettings::Of(engine).sky = SkyMaterial::Night();
        RenderSettings::Of(engine).fog = true;
    });
    // Sets nothing on purpose: a night sky or fog seen after loading it could only be left over
    // from the scene before.
    e.Scenes().Register("Plain", [](Engine&) {});
    e.Scenes().LoadSceneNow("Night");
    EXPECT_EQ(RenderSettings::Active(e).sky, SkyMaterial::Night());
    EXPECT_TRUE(RenderSettings::Active(e).fog);
    e.Scenes().LoadSceneNow("Plain");
    EXPECT_EQ(RenderSettings::Active(e).sky, SkyMaterial::Day());
    EXPECT_FALSE(RenderSettings::Active(e).fog);
    // Swapped at run time, as the evening comes.
    RenderSettings::Of(e).sky = SkyMaterial::Evening();
    EXPECT_EQ(RenderSettings::Active(e).sky->name, "Evening");
}

}  // namespace
