// content/sounds — every sound the game names, synthesized, registered with Resources under its
// path, and the authoring of the sound players (which clip and volume each named effect gets).
//
// Paths: "Voices/" + voice name ("Voices/Cat1" … "Voices/Dog3", "Voices/Purr"; the names the
// voice records use), "Sounds/Drink", "Sounds/Rain", "SE/" + effect name ("SE/LevelUp", "SE/Buy"
// for the shop's purchase) and "Music/Day", "Music/Night", "Music/Online". A clip is synthesized
// the first time it is played or measured, once per process.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace purr {
class GeneralSE;
class SE_Online;
class SE_LocationEdit;
class SE_Mission;
class SE_Rain;
namespace platform {
class Engine;
class GameObject;
}  // namespace platform
}  // namespace purr

namespace purr::sounds {

// Voice names by catalogue index 0 .. 20 ("Cat1", …, "Trampoline", "Dog2", "Dog3").
const std::vector<std::string>& VoiceNames();
// Every effect with a clip: the names the effect players know, and "Buy".
const std::vector<std::string>& EffectNames();
std::string EffectPath(std::string_view effectName);  // "SE/" + name

// Registers every sound with Resources; safe to call again.
void RegisterSounds();
std::vector<std::string> SoundPaths();
// The clip at `path`, or nullptr.
platform::AudioClipRef Clip(std::string_view path);

// The clips and volume factors of the effect players, as the scenes author them.
void Author(GeneralSE& se);
void Author(SE_Online& se);
void Author(SE_LocationEdit& se);
void Author(SE_Mission& se);
// The shop's purchase sound and its volume.
inline constexpr float kBuyVolume = 0.8f;

// The play scene's music player: an object named "MusicPlayScene" with its looping source; the
// night loop when `night`.
platform::GameObject& BuildMusicPlayScene(platform::Engine& engine, bool night);
// Music for another scene, on an object named "BGMManager": `loop` is one of MusicLoops().
platform::GameObject& BuildSceneMusic(platform::Engine& engine, std::string_view loop);
// The music pieces: "Day" and "Night" (the play scene), "Making", "Shop", "Mission", "Online".
const std::vector<std::string>& MusicLoops();

// What each scene plays, by scene name: "PlayScene" its own player (the night piece after dark),
// which goes on across its reloads and through the creation scene; the shop, the editors, the
// mission and the online room stop it and play their own; "Making" plays its own only when no
// play-scene music goes on; the boot and the viewing scenes play nothing. Empty: none.
std::string_view SceneMusicLoop(std::string_view sceneName);
// Called once each scene is built: stops the play scene's music where that scene must not have
// it and starts the scene's music.
void StartSceneMusic(platform::Engine& engine, std::string_view sceneName);
// A rain player on `holder` (start it with SE_Rain::Init).
SE_Rain& AddRain(platform::GameObject& holder);

}  // namespace purr::sounds
