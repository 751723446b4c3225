// The settings panel from the play screen's menu, pressed and slid as a finger would: the music
// slider, the effect and voice switches, in every language.
#include <gtest/gtest.h>

#include <string>

#include "core/TransMethod.h"
#include "platform/ui/SliderScript.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Widget.h"
#include "sound/GeneralSE.h"
#include "sound/MusicPlayScene.h"
#include "storage/SaveKey.h"
#include "tests/support/PlayPetsFixture.h"

namespace purr {
namespace {

using platform::FindShownWidget;

// The helpers look widgets up by name among those shown now, so a name behind a closed dialog
// counts as absent. Click plays one frame after the press, so the next lookup sees what the press
// changed.
class SettingsPanelTest : public testing::PlayPetsFixture {
  protected:
    void Click(const std::string& name) {
        auto* b = FindShownWidget<platform::Button>(E(), name);
        // Leaves Click here when the button is missing, before the null pointer is used.
        ASSERT_NE(b, nullptr) << name << " is not a shown button";
        EXPECT_TRUE(b->Click()) << name;
        Run(kFrame);
    }
    void OpenSettings() {
        Click("MenuBtn");
        Click("SettingsBtn");
        Run(0.3);
        ASSERT_NE(FindShownWidget(E(), "settingsDialog"), nullptr);
        EXPECT_EQ(FindShownWidget(E(), "menuScreen"), nullptr) << "one dialog at a time";
    }
    // A widget that is not shown reads as "<hidden>", so a comparison fails with a readable value
    // instead of following a null pointer.
    std::string TextOf(const std::string& name) {
        auto* w = FindShownWidget(E(), name);
        return w ? w->Text() : "<hidden>";
    }
    // The callback lets SlideTo advance the game by a frame while it moves the slider.
    void Slide(float value) {
        EXPECT_EQ(platform::SlideTo(E(), "musicSlider", value, [this] { Run(kFrame); }), "");
    }
};

TEST_F(SettingsPanelTest, TheSliderSetsTheMusicVolumeAndTheSwitchesSilenceTheNextSound) {
    OpenPlay({testing::PlayPet{.shape = 1}});
    OpenSettings();
    EXPECT_EQ(TextOf("musicSlider"), "1.000");
    EXPECT_EQ(TextOf("seToggle"), "on");
    EXPECT_EQ(TextOf("voiceToggle"), "on");

    MusicPlayScene* music = MusicPlayScene::script.Get();
    ASSERT_NE(music, nullptr);
    Slide(0.25f);
    EXPECT_NEAR(Store().GetFloat(SaveKey::VolMusic), 0.25f, 0.01f);
    // The source's volume is the clip's own volume times the setting: with vol_clip at 0.8, a
    // quarter gives 0.2.
    EXPECT_NEAR(music->aud->volume, music->vol_clip * 0.25f, 0.01f) << "a quarter of its authored volume, at once";

    Click("seToggle");
    Click("voiceToggle");
    // A switch is stored as a volume, 0 when off.
    EXPECT_EQ(Store().GetFloat(SaveKey::VolSE), 0.0f);
    EXPECT_EQ(Store().GetFloat(SaveKey::VolVoice), 0.0f);
    Click("CloseBtn");
    // Emptied so that the one entry expected below can only be the Door effect, not a sound logged
    // by the earlier clicks.
    platform::EventLog::Clear();
    E().FindObjectOfType<GeneralSE>()->Play("Door");
    auto log = platform::EventLog::Drain();
    ASSERT_EQ(log.size(), 1u);
    // A silenced effect is still logged, with volume 0, so the test looks for a quiet entry and
    // not for a missing one.
    EXPECT_EQ(log[0].volume, 0.0f) << "the next effect is silent";

    // Reopened, the panel shows what is stored; switched on again, the next effect sounds.
    OpenSettings();
    EXPECT_NEAR(std::stof(TextOf("musicSlider")), 0.25f, 0.01f);
    EXPECT_EQ(TextOf("seToggle"), "off");
    Click("seToggle");
    E().FindObjectOfType<GeneralSE>()->Play("Door");
    log = platform::EventLog::Drain();
    ASSERT_FALSE(log.empty());
    // The presses since the last drain may have logged sounds of their own, so only the last
    // entry, the Door, is judged.
    EXPECT_GT(log.back().volume, 0.0f);
}

// Sliding to 0.1 must leave the stored 0.6 alone once the music script is gone.
TEST_F(SettingsPanelTest, WithoutLivingMusicTheSliderStoresNothing) {
    OpenPlay({testing::PlayPet{.shape = 1}});
    Store().SetFloat(SaveKey::VolMusic, 0.6f);
    TransMethod::DestroyPlaySceneMusic();
    Run(kFrame);
    ASSERT_EQ(MusicPlayScene::script.Get(), nullptr);
    OpenSettings();
    Slide(0.1f);
    EXPECT_FLOAT_EQ(Store().GetFloat(SaveKey::VolMusic), 0.6f);
}

TEST_F(SettingsPanelTest, ThePanelSpeaksEveryLanguage) {
    struct Case {
        const char* lang;
        const char* title;
        const char* music;
        const char* effects;
        const char* voices;
    } cases[] = {{"en", "Settings", "♪ Music", "Sound effects", "Pet voices"},
                 {"ja", "設定", "♪ 音楽", "効果音", "ペットの声"},
                 {"es", "Ajustes", "♪ Música", "Efectos", "Voces"},
                 {"ru", "Настройки", "♪ Музыка", "Звуки", "Голоса"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lang);
        // Set before the game opens, and each pass quits at its end, so every language gets a
        // freshly built panel.
        language = k.lang;
        OpenPlay({testing::PlayPet{.shape = 1}});
        OpenSettings();
        EXPECT_EQ(TextOf("settingsDialogTitle"), k.title);
        EXPECT_EQ(TextOf("musicTxt"), k.music);
        EXPECT_EQ(TextOf("seTxt"), k.effects);
        EXPECT_EQ(TextOf("voiceTxt"), k.voices);
        QuitGame();
    }
}

}  // namespace
}  // namespace purr
