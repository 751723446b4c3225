/*
 * Ties the sound recipes to the game: name lists feed one table of path and clip, and the players
 * get their clips from it by path. The table is built on first use, and RegisterSounds publishes
 * it to the platform's Resources. Clip looks in Resources first and in the table second, so it
 * also works before registration. On top of that, the Author overloads fill the effect players'
 * slots, and the builders create looping music objects or add rain to an existing object.
 */
#include "content/sounds/Sounds.h"

#include <map>

#include "content/sounds/Recipes.h"
#include "platform/audio/AudioSource.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "sound/BGMManager.h"
#include "sound/GeneralSE.h"
#include "sound/MusicPlayScene.h"
#include "sound/SE_LocationEdit.h"
#include "sound/SE_Mission.h"
#include "sound/SE_Online.h"
#include "sound/SE_Rain.h"

namespace purr::sounds {

using platform::AudioClip;
using platform::AudioClipRef;

// The order matters: Bank passes each position to MakeVoice as its index, so "Cat1" is 0, "Lion1"
// is 8 and "Cat9" is 16. Moving a name gives it another voice.
const std::vector<std::string>& VoiceNames() {
    static const std::vector<std::string> names = {
        "Cat1",  "Cat2",  "Cat3", "Cat4", "Cat5",   "Cat6", "Cat7", "Cat8",  "Lion1",      "Lion2", "Cow",
        "Chick", "Bird",  "Cuckoo", "Otter", "Dog1", "Cat9", "Cat10", "Trampoline", "Dog2", "Dog3"};
    return names;
}

// The names come from the players' own tables, so one added there gets a path and a clip by
// itself. It still needs a branch in MakeEffect, or its clip is generated from an empty buffer.
const std::vector<std::string>& EffectNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (auto n : GeneralSENames::names) out.emplace_back(n);
        for (auto n : SE_OnlineNames::names) out.emplace_back(n);
        for (auto n : SE_LocationEditNames::names) out.emplace_back(n);
        for (auto n : SE_MissionNames::names) out.emplace_back(n);
        out.emplace_back("Buy");
        return out;
    }();
    return names;
}

// Bank and AuthorTable both build their keys here, which keeps the stored path and the looked-up
// path the same.
std::string EffectPath(std::string_view effectName) { return "SE/" + std::string(effectName); }

// Each name needs its own test in MakeMusic, except "Day", which is what MakeMusic renders for
// names it doesn't test.
const std::vector<std::string>& MusicLoops() {
    static const std::vector<std::string> loops = {"Day", "Night", "Making", "Shop", "Mission", "Online"};
    return loops;
}

namespace {
// path → clip, made once per process; clips synthesize themselves on first use.
const std::map<std::string, AudioClipRef, std::less<>>& Bank() {
    static const auto bank = [] {
        std::map<std::string, AudioClipRef, std::less<>> m;
        auto add = [&](std::string path, std::string name, std::function<Buffer()> make, bool keepInt16 = false) {
            m[std::move(path)] = AudioClip::FromGenerator(std::move(name), kRate, 1, std::move(make), keepInt16);
        };
        // The generators run later, after this loop is over, so they capture the index by value;
        // the loops below copy their names for the same reason.
        for (size_t i = 0; i < VoiceNames().size(); ++i)
            add("Voices/" + VoiceNames()[i], VoiceNames()[i], [i] { return MakeVoice(static_cast<int>(i)); });
        add("Voices/Purr", "Purr", [] { return MakePurr(); });
        add("Sounds/Drink", "Drink", [] { return MakeDrink(); });
        add("Sounds/Rain", "Rain", [] { return MakeRain(); });
        for (const std::string& e : EffectNames()) add(EffectPath(e), e, [e] { return MakeEffect(e); });
        for (const std::string& loop : MusicLoops())
            add("Music/" + loop, "Music" + loop, [loop] { return MakeMusic(loop); }, true);  // 20-odd seconds each
        return m;
    }();
    return bank;
}

// How loud each effect sits against the others (the clips are all made to one peak).
float EffectVolume(std::string_view name) {
    static const std::map<std::string, float, std::less<>> vols = {
        {"LevelUp", 0.9f},  {"LearnAction", 0.85f}, {"ChangeBtn", 0.6f}, {"SwitchCamBtn", 0.6f}, {"Bonus", 0.9f},
        {"Door", 0.7f},     {"HoldItem", 0.6f},     {"Throw", 0.7f},     {"SerifAdd", 0.6f},     {"SerifDelete", 0.6f},
        {"SerifEdit", 0.55f}, {"Join", 0.7f},       {"Leave", 0.6f},     {"Zoom", 0.5f},         {"Get", 0.8f},
        {"Boyon", 0.7f},    {"Boyoyon", 0.75f},     {"PaintColor", 0.7f}, {"PaintWater", 0.7f},  {"GiveHeart", 0.8f},
        {"Teleport", 0.7f}, {"Set", 0.7f},          {"Remove", 0.65f},   {"DeleteAll", 0.7f},    {"TouchSlot", 0.5f},
        {"GetItem", 0.8f},  {"Clear", 0.9f},        {"ShowTarget", 0.75f}};
    auto it = vols.find(name);
    // This volume comes on top of the peak chosen in the recipe, from 0.45 for TouchSlot to 0.7
    // for LevelUp. A name without an entry, such as "Buy", gets 0.7.
    return it == vols.end() ? 0.7f : it->second;
}

template <class Player, class Names>
void AuthorTable(Player& se) {
    for (auto name : Names::names) {
        // The slot is used without a check, so the player must already have one for each name in
        // its table.
        SoundEffect* e = se.Effect(name);
        e->clip = Clip(EffectPath(name));
        e->vol = EffectVolume(name);
    }
}

constexpr float kMusicVolume = 0.55f;  // music sits under the voices and effects
}  // namespace

void RegisterSounds() {
    for (const auto& [path, clip] : Bank()) platform::Resources::Register<AudioClip>(path, clip);
}

// The paths come out sorted, because the table is an ordered map.
std::vector<std::string> SoundPaths() {
    std::vector<std::string> out;
    for (const auto& entry : Bank()) out.push_back(entry.first);
    return out;
}

// A clip registered under the same path wins over the built-in one. An unknown path gives null.
AudioClipRef Clip(std::string_view path) {
    if (auto c = platform::Resources::Load<AudioClip>(path)) return c;
    auto it = Bank().find(path);
    return it == Bank().end() ? nullptr : it->second;
}

void Author(GeneralSE& se) { AuthorTable<GeneralSE, GeneralSENames>(se); }
void Author(SE_Online& se) { AuthorTable<SE_Online, SE_OnlineNames>(se); }
void Author(SE_LocationEdit& se) { AuthorTable<SE_LocationEdit, SE_LocationEditNames>(se); }
void Author(SE_Mission& se) { AuthorTable<SE_Mission, SE_MissionNames>(se); }

platform::GameObject& BuildMusicPlayScene(platform::Engine& engine, bool night) {
    platform::GameObject& o = engine.CreateGameObject(MusicPlayScene::kObjectName);
    auto& src = o.AddComponent<platform::AudioSource>();
    src.clip = Clip(night ? "Music/Night" : "Music/Day");
    src.loop = true;
    src.volume = kMusicVolume;
    src.logKind = "music";
    // The player keeps the address of the source, so the source must stay in place while further
    // components are added.
    o.AddComponent<MusicPlayScene>().aud = &src;
    return o;
}

// StartSceneMusic looks for an object of this name before it calls here, and so leaves a scene's
// own music alone. The loop should be one of MusicLoops(), or the path may find no clip.
platform::GameObject& BuildSceneMusic(platform::Engine& engine, std::string_view loop) {
    platform::GameObject& o = engine.CreateGameObject(BGMManager::kObjectName);
    auto& src = o.AddComponent<platform::AudioSource>();
    src.clip = Clip("Music/" + std::string(loop));
    src.loop = true;
    src.volume = kMusicVolume;
    src.logKind = "music";
    o.AddComponent<BGMManager>().aud = &src;
    return o;
}

// Unlike the music, loop isn't set here: the rain clip fades at both ends so that SE_Rain can
// overlap its passes.
SE_Rain& AddRain(platform::GameObject& holder) {
    auto& src = holder.AddComponent<platform::AudioSource>();
    src.clip = Clip("Sounds/Rain");
    src.volume = 0.6f;
    auto& rain = holder.AddComponent<SE_Rain>();
    rain.aud = &src;
    return rain;
}

}  // namespace purr::sounds
