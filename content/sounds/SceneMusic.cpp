// Which music each scene plays. The scenes are built elsewhere; their music is started here, once
// a scene is built, so that every scene (also one added later) follows the same rules.
#include <map>
#include <string>

#include "content/sounds/Sounds.h"
#include "core/DateTimeMethod.h"
#include "core/TransData.h"
#include "core/TransMethod.h"
#include "platform/scene/Engine.h"
#include "sound/BGMManager.h"
#include "sound/MusicPlayScene.h"

namespace purr::sounds {

namespace {
// The scenes that stop the play scene's music when they open, with the piece each plays.
const std::map<std::string, std::string, std::less<>>& OwnMusic() {
    static const std::map<std::string, std::string, std::less<>> table = {
        {TransData::buyScene, "Shop"},         {TransData::editScene, "Shop"},
        {TransData::locationEditScene, "Shop"}, {TransData::missionScene, "Mission"},
        {TransData::onlineScene, "Online"},
    };
    return table;
}
}  // namespace

std::string_view SceneMusicLoop(std::string_view sceneName) {
    if (sceneName == TransData::playScene) return DateTimeMethod::IsAtNight() ? "Night" : "Day";
    if (sceneName == TransData::makingScene) return "Making";
    auto it = OwnMusic().find(sceneName);
    return it == OwnMusic().end() ? std::string_view() : std::string_view(it->second);
}

void StartSceneMusic(platform::Engine& engine, std::string_view sceneName) {
    const std::string_view loop = SceneMusicLoop(sceneName);
    if (loop.empty()) return;
    if (sceneName == TransData::playScene) {
        // A reload builds a new copy, which gives way to the one that goes on (MusicPlayScene).
        BuildMusicPlayScene(engine, loop == "Night");
        return;
    }
    if (sceneName == TransData::makingScene) {
        // A pet bought in the shop is made under the music of home, which goes on.
        if (MusicPlayScene::script) return;
    } else {
        TransMethod::DestroyPlaySceneMusic();
    }
    // A scene that brought its own music keeps it.
    if (engine.Find(BGMManager::kObjectName)) return;
    BuildSceneMusic(engine, loop);
}

}  // namespace purr::sounds
