// The sound players in a running game: the switches and the slider, effects by exact name, the
// level-up delay, the voice sample player, the play scene's music across scene loads, other
// scenes' music and the rain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/sounds/Sounds.h"
#include "core/TransMethod.h"
#include "platform/audio/AudioMixer.h"
#include "platform/diag/EventLog.h"
#include "platform/storage/Stores.h"
#include "sound/BGMManager.h"
#include "sound/GeneralSE.h"
#include "sound/MusicPlayScene.h"
#include "sound/MusicSlider.h"
#include "sound/SE_LocationEdit.h"
#include "sound/SE_Mission.h"
#include "sound/SE_Online.h"
#include "sound/SE_Rain.h"
#include "sound/SoundToggle.h"
#include "sound/Voice_BuyEdit.h"
#include "storage/SaveKey.h"
#include "tests/support/GameFixture.h"

using namespace purr;
using platform::EventLog;

namespace {

constexpr const char* kMusicScene = "SoundTestMusic";

// Fixture for the sound tests. Time moves through Run. What was started is read from the event
// log, and what is heard is read from the mixer's output.
class SoundTest : public purr::testing::GameFixture {
protected:
    // The order matters: the game must reach the creation scene before its music object can be
    // looked up and removed, and the log is cleared last so that events from the boot do not count
    // in a test.
    SoundTest() {
        StartGame();
        // Boot moves on to the creation scene by itself; objects made before would go with the boot scene.
        EXPECT_TRUE(RunUntilScene("Making"));
        // The players on their own: the creation scene's music goes, so that only theirs is heard.
        Run(2.0 / 60);
        Host().engine().Destroy(Host().engine().Find(BGMManager::kObjectName));
        // One more frame lets the destruction finish before a test adds its own players.
        Run(1.0 / 60);
        Host().engine().Scenes().Register(kMusicScene, [](platform::Engine& e) { sounds::BuildMusicPlayScene(e, false); });
        EventLog::Clear();
    }
    platform::Engine& E() { return Host().engine(); }
    template <class T>
    T& Add(const char* name = "player") {
        // Each call makes a new object, so several players in one test may share the default name
        // without sharing an object.
        return E().CreateGameObject(name).AddComponent<T>();
    }
    // The loudest sample of the next `seconds` of the mix.
    float LoudestNext(double seconds) {
        // Mixing also moves playback on, so successive calls hear successive stretches of sound.
        // The buffer holds two floats per frame: at a rate of 48000, 0.3 seconds would need 14400
        // frames and 28800 floats.
        auto& mixer = E().Service<platform::AudioMixer>();
        std::vector<float> out(2 * static_cast<size_t>(seconds * mixer.OutputRate()));
        mixer.Mix(out.data(), static_cast<int>(out.size() / 2));
        float p = 0;
        for (float x : out) p = std::max(p, std::abs(x));
        return p;
    }
    // Goes through the toggle's own handler instead of writing the setting directly, so the cases
    // cover the path from the switch to the player. The key must be set before OnCheck.
    void Switch(const std::string& key, bool on) {
        auto& t = Add<SoundToggle>("toggle");
        t.prefKey = key;
        t.isOn = on;
        t.OnCheck();
    }
    // Draining empties the whole log, including events of other kinds. Each call therefore reports
    // only what was logged since the previous one, and asking for two kinds in a row would lose
    // the second.
    std::vector<platform::LoggedEvent> Started(const std::string& kind) {
        std::vector<platform::LoggedEvent> out;
        for (auto& e : EventLog::Drain())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    // An object marked for destruction can still be in the engine's list, so it is left out of the
    // count.
    int LivingMusicObjects() {
        int n = 0;
        for (auto& o : E().Objects()) n += o->Name() == MusicPlayScene::kObjectName && !o->Destroying();
        return n;
    }
};

TEST_F(SoundTest, ASwitchedOffSoundIsSilentAndTheNextOneAfterSwitchingOnIsHeard) {
    struct Case {
        std::string key;
        std::function<void()> play;
    };
    auto& se = Add<GeneralSE>();
    sounds::Author(se);
    auto& voice = Add<Voice_BuyEdit>();
    const Case cases[] = {{SaveKey::VolSE, [&] { se.Play("Bonus"); }}, {SaveKey::VolVoice, [&] { voice.PlayVoice(1); }}};
    // Off comes before on, so the second half shows that a player picks up the changed setting
    // while running.
    for (const auto& c : cases) {
        Switch(c.key, false);
        c.play();
        // The comparison with zero is exact: even a very quiet sample fails. This needs a silent
        // mixer at the start, which is why each case ends by letting its sound fade.
        EXPECT_EQ(LoudestNext(1.2), 0.0f) << c.key << " off";
        Switch(c.key, true);
        // The sound is asked for again, because the request made while switched off is not
        // expected to be heard later.
        c.play();
        EXPECT_GT(LoudestNext(0.3), 0.1f) << c.key << " on again, no restart needed";
        LoudestNext(2.0);  // let it ring out before the next case
    }
}

TEST_F(SoundTest, EffectsPlayByTheirExactNameOnly) {
    auto& general = Add<GeneralSE>();
    auto& online = Add<SE_Online>();
    auto& edit = Add<SE_LocationEdit>();
    auto& mission = Add<SE_Mission>();
    sounds::Author(general);
    sounds::Author(online);
    sounds::Author(edit);
    sounds::Author(mission);
    // The rows that play nothing cover a change of case, a trailing space, a name the general
    // player does not have and an empty name.
    struct Case {
        SE_Common* player;
        const char* name;
        bool plays;
    } cases[] = {
        {&general, "LevelUp", true},  {&general, "levelup", false}, {&general, "LEVELUP", false},
        {&general, "LevelUp ", false}, {&general, "Join", false},   {&online, "Boyoyon", true},
        {&online, "boyoyon", false},  {&edit, "TouchSlot", true},   {&edit, "Touchslot", false},
        {&mission, "Clear", true},    {&mission, "clear", false},   {&mission, "", false},
    };
    // The log is drained in every round, so a count of one belongs to that row alone and a refused
    // name cannot hide behind an earlier success.
    for (const auto& c : cases) {
        c.player->Play(c.name);
        const auto started = Started("effect");
        if (c.plays) {
            // An assertion that stops the test is needed here, since the next line reads the first
            // element.
            ASSERT_EQ(started.size(), 1u) << c.name;
            EXPECT_EQ(started[0].name, c.name);
        } else {
            EXPECT_TRUE(started.empty()) << '"' << c.name << "\" plays nothing";
        }
    }
}

TEST_F(SoundTest, TheLevelUpSoundComesAfterItsDelay) {
    auto& se = Add<GeneralSE>();
    sounds::Author(se);
    se.PreLevelUp();
    // Checks both sides of the delay: 0.05 seconds before it nothing has started, and the next 0.1
    // seconds end 0.05 seconds after it. A sound that came early would fail the first check.
    Run(GeneralSE::kLevelUpDelay - 0.05);
    EXPECT_TRUE(Started("effect").empty());
    Run(0.1);
    const auto started = Started("effect");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].name, "LevelUp");
}

TEST_F(SoundTest, TheVoicePlayerPlaysTheRecordAtItsVolumeUnderTheVoiceSetting) {
    auto& v = Add<Voice_BuyEdit>();
    Store().SetFloat(SaveKey::VolVoice, 0.5f);
    // Index 19 still has a record, while 21 and -1 below have none and must be ignored without an
    // event.
    v.PlayVoice(19);
    const auto started = Started("voice");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].name, "Dog2") << "a new dog's voice";
    // The record's own volume is not spelled out here. With the setting at 0.5, a record volume
    // above 0 and up to 1 gives a result above 0 and at most 0.5.
    EXPECT_GT(v.aud->volume, 0.0f);
    EXPECT_LE(v.aud->volume, 0.5f);
    v.PlayVoice(21);
    v.PlayVoice(-1);
    EXPECT_TRUE(Started("voice").empty()) << "no record, no sound";
}

TEST_F(SoundTest, ThePlaySceneMusicGoesOnAcrossLoadsUntilItIsDestroyed) {
    E().Scenes().LoadSceneNow(kMusicScene);
    Run(0.5);
    // The pointer is kept to compare identity after the second load: the same object must survive,
    // not an equal one.
    MusicPlayScene* first = MusicPlayScene::script.Get();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->aud->IsPlaying());
    // Besides checking the count, this drains the first start from the log, so the empty result
    // after the second load means no new start.
    EXPECT_EQ(Started("music").size(), 1u);

    E().Scenes().LoadSceneNow(kMusicScene);
    Run(0.5);
    EXPECT_EQ(MusicPlayScene::script.Get(), first) << "the copy of the new scene gave way";
    EXPECT_EQ(LivingMusicObjects(), 1);
    // Two runs of 0.5 seconds add up to 1.0. Music restarted by the second load would stand near
    // 0.5 instead.
    EXPECT_NEAR(first->aud->Time(), 1.0, 0.05) << "no restart";
    EXPECT_TRUE(Started("music").empty());

    TransMethod::DestroyPlaySceneMusic();
    // Some frames pass before the checks, so that the destruction has taken effect and the static
    // reference reads as null.
    Run(0.1);
    EXPECT_EQ(MusicPlayScene::script.Get(), nullptr);
    EXPECT_EQ(LivingMusicObjects(), 0);
    E().Scenes().LoadSceneNow(kMusicScene);
    Run(0.2);
    ASSERT_NE(MusicPlayScene::script.Get(), nullptr);
    // Only 0.2 seconds have run since this load, so a fresh start stays below 0.3, whereas the
    // earlier music had already passed 1.0.
    EXPECT_LT(MusicPlayScene::script->aud->Time(), 0.3) << "back in the play scene it starts anew";
    EXPECT_EQ(Started("music").size(), 1u);
}

TEST_F(SoundTest, TheMusicVolumeFollowsTheSettingAndTheSliderOnlyWhileTheMusicLives) {
    Store().SetFloat(SaveKey::VolMusic, 0.5f);
    auto& sliderObject = E().CreateGameObject("slider");
    // The object stays inactive until the control knows its slider, because the setting is taken
    // over when the object is shown.
    sliderObject.SetActive(false);
    auto& slider = sliderObject.AddComponent<platform::Slider>();
    auto& control = sliderObject.AddComponent<MusicSlider>();
    control.slider = &slider;

    sliderObject.SetActive(true);
    EXPECT_FLOAT_EQ(slider.value, 0.5f) << "shown, it takes the setting";
    slider.value = 0.2f;
    // The test calls the handler itself after writing the value. Without living music it must
    // leave the stored 0.5 alone, although the slider now says 0.2.
    control.OnChanged();
    EXPECT_FLOAT_EQ(Store().GetFloat(SaveKey::VolMusic), 0.5f) << "no music: nothing stored";

    E().Scenes().LoadSceneNow(kMusicScene);
    Run(0.1);
    MusicPlayScene* music = MusicPlayScene::script.Get();
    ASSERT_NE(music, nullptr);
    // The heard volume is the clip's own volume times the setting, so a change of the setting must
    // scale vol_clip and not the volume already scaled.
    EXPECT_FLOAT_EQ(music->aud->volume, music->vol_clip * 0.5f);
    auto& again = E().CreateGameObject("slider2").AddComponent<platform::Slider>();
    auto& control2 = again.gameObject().AddComponent<MusicSlider>();
    control2.slider = &again;
    again.value = 0.8f;
    control2.OnChanged();
    EXPECT_FLOAT_EQ(Store().GetFloat(SaveKey::VolMusic), 0.8f);
    EXPECT_FLOAT_EQ(music->aud->volume, music->vol_clip * 0.8f) << "applied at once";
}

TEST_F(SoundTest, ASwitchShowsOnUnlessTheStoredValueIsZero) {
    // Negative zero counts as zero. 1e-45f becomes the smallest subnormal float, about 1.4e-45,
    // and is expected to read as off too, while 1e-30f, tiny but far larger, reads as on.
    struct Case {
        float stored;
        bool on;
    } cases[] = {{1.0f, true}, {0.5f, true}, {0.0f, false}, {-0.0f, false}, {1e-45f, false}, {1e-30f, true}};
    for (const auto& c : cases) {
        Store().SetFloat(SaveKey::VolSE, c.stored);
        auto& o = E().CreateGameObject("toggle");
        // Inactive while the key is set, because the switch reads its stored value on activation
        // and needs to know which one.
        o.SetActive(false);
        auto& t = o.AddComponent<SoundToggle>();
        t.prefKey = SaveKey::VolSE;
        o.SetActive(true);
        EXPECT_EQ(t.isOn, c.on) << c.stored;
    }
}

TEST_F(SoundTest, OtherScenesMusicAndTheRainStartAtTheirSettings) {
    Store().SetFloat(SaveKey::VolMusic, 0.5f);
    auto& bgm = sounds::BuildSceneMusic(E(), "Online");
    // Read before any frame runs, since starting the music multiplies this volume by the setting.
    const float authored = bgm.GetComponent<platform::AudioSource>()->volume;
    Run(0.1);
    EXPECT_FLOAT_EQ(bgm.GetComponent<platform::AudioSource>()->volume, authored * 0.5f);
    EXPECT_EQ(Started("music").size(), 1u);

    Store().SetFloat(SaveKey::VolSE, 0.5f);
    auto& holder = E().CreateGameObject("rain");
    SE_Rain& rain = sounds::AddRain(holder);
    // Must be read before Init, which scales the volume by the effects setting.
    const float rainAuthored = rain.aud->volume;
    rain.Init();
    EXPECT_FLOAT_EQ(rain.aud->volume, rainAuthored * 0.5f);
    const double length = rain.aud->clip->Length();
    // A new pass starts every length minus overlap. With a clip of 8 seconds and an overlap of 1,
    // passes would start at 0, 7 and 14, and the run of 14.1 seconds would catch all three.
    Run(2 * (length - SE_Rain::kOverlapSeconds) + 0.1);
    const auto passes = Started("effect");
    ASSERT_EQ(passes.size(), 3u);
    // The tolerance is a little more than one frame of 1/60 second, as a pass can only start on a
    // frame.
    EXPECT_NEAR(passes[1].t - passes[0].t, length - SE_Rain::kOverlapSeconds, 0.02) << "each pass overlaps the last";
    EXPECT_TRUE(rain.aud->IsPlaying());
    E().Destroy(&holder);
    // A full clip length is longer than the gap between passes, so a rain still alive would have
    // logged another start by now.
    Run(length);
    EXPECT_TRUE(Started("effect").empty()) << "the rain stops with its object";
}

}  // namespace
