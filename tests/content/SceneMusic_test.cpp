// Music in every scene: the play scene's own player across reloads, stopped by the scenes that
// must not have it and started anew on the way home; every other scene its own piece; the time
// scale holding it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "content/sounds/Sounds.h"
#include "core/TransData.h"
#include "core/TransitToPlay.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/audio/AudioSource.h"
#include "sound/MusicPlayScene.h"
#include "storage/SaveKey.h"
#include "tests/support/PlayPetsFixture.h"

namespace purr {
namespace {

class SceneMusicTest : public testing::PlayPetsFixture {
  protected:
    // Morning at home (10:00 local): the day piece.
    SceneMusicTest() { clock.SetUtcNow(platform::DateTime::FromCivil(2026, 12, 22, 1, 0, 0)); }
    // Home with pets and no full-screen adverts, which would hold the music while they show.
    void OpenHome() {
        OpenPlay({testing::PlayPet{.shape = 1}});
        ASSERT_TRUE(platform::ConfigureLocalAds(E(), {{"interstitial", {{"available", false}}}}, nullptr));
    }
    void Open(const std::string& scene) {
        E().Scenes().LoadScene(scene);
        ASSERT_TRUE(RunUntilScene(scene, 1.0)) << scene;
        Run(0.2);
    }
    // The music sources that live now, by clip name.
    std::vector<std::string> Playing() {
        std::vector<std::string> out;
        for (auto* src : E().FindObjectsOfType<platform::AudioSource>())
            if (src->logKind == "music" && src->IsPlaying()) out.push_back(src->clip->Name());
        return out;
    }
    MusicPlayScene* Music() { return MusicPlayScene::script.Get(); }
};

TEST_F(SceneMusicTest, ThePlaySceneMusicPlaysOnceGoesOnAcrossReloadsAndStartsAnewAfterTheShop) {
    OpenHome();
    Run(15.0);
    EXPECT_EQ(Logged("music"), std::vector<std::string>{"MusicDay"}) << "once, for the whole 15 s";
    ASSERT_NE(Music(), nullptr);
    const double before = Music()->aud->Time();

    // To the room and a new pet: the same music, no restart.
    Store().SetInt(SaveKey::location, 1);
    Open(TransData::playScene);
    Open(TransData::playScene);
    EXPECT_TRUE(Logged("music").empty());
    EXPECT_EQ(Playing(), std::vector<std::string>{"MusicDay"});
    EXPECT_GT(Music()->aud->Time(), before);

    // The shop stops it and plays its own; the way home starts it from the top.
    Open(TransData::buyScene);
    EXPECT_EQ(Music(), nullptr);
    EXPECT_EQ(Playing(), std::vector<std::string>{"MusicShop"});
    E().FindObjectOfType<TransitToPlay>()->Transit();
    ASSERT_TRUE(RunUntilScene(TransData::playScene, 2.0));
    Run(0.2);
    EXPECT_EQ(Logged("music"), (std::vector<std::string>{"MusicShop", "MusicDay"}));
    ASSERT_NE(Music(), nullptr);
    EXPECT_LT(Music()->aud->Time(), 0.5);
}

TEST_F(SceneMusicTest, EachSceneHasItsOwnPieceAndCreationKeepsTheMusicOfHome) {
    OpenHome();
    struct Case {
        std::string scene;
        std::string piece;
    } cases[] = {{TransData::buyScene, "MusicShop"},      {TransData::editScene, "MusicShop"},
                 {TransData::locationEditScene, "MusicShop"}, {TransData::missionScene, "MusicMission"},
                 {TransData::onlineScene, "MusicOnline"},     {TransData::makingScene, "MusicMaking"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.scene);
        Open(k.scene);
        EXPECT_EQ(Playing(), std::vector<std::string>{k.piece}) << "one piece, its own";
        EXPECT_EQ(Music(), nullptr);
    }
    // Creation entered from home (a pet bought in the shop) keeps the music of home, alone.
    Open(TransData::playScene);
    Open(TransData::makingScene);
    EXPECT_EQ(Playing(), std::vector<std::string>{"MusicDay"});
    // The boot scene and the viewing scenes play nothing of their own.
    EXPECT_TRUE(sounds::SceneMusicLoop(TransData::loadScene).empty());
    EXPECT_TRUE(sounds::SceneMusicLoop("PetGallery").empty());
}

TEST_F(SceneMusicTest, AtNightHomePlaysTheNightPiece) {
    clock.SetUtcNow(platform::DateTime::FromCivil(2026, 12, 22, 13, 0, 0));  // 22:00 local
    OpenHome();
    EXPECT_EQ(Playing(), std::vector<std::string>{"MusicNight"});
}

TEST_F(SceneMusicTest, MusicWaitsWhileTheGameTimeStandsStill) {
    OpenHome();
    Run(1.0);
    ASSERT_NE(Music(), nullptr);
    E().SetTimeScale(0.0f);
    Run(kFrame);
    const double held = Music()->aud->Time();
    Run(2.0);
    EXPECT_NEAR(Music()->aud->Time(), held, 1e-9);
    EXPECT_FALSE(Music()->aud->IsPlaying());
    E().SetTimeScale(1.0f);
    Run(1.0);
    EXPECT_TRUE(Music()->aud->IsPlaying());
    EXPECT_NEAR(Music()->aud->Time(), held + 1.0, 0.05) << "it goes on from where it stopped";
    EXPECT_TRUE(Logged("music").size() <= 1u) << "no restart";
}

}  // namespace
}  // namespace purr
