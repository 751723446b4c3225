// core — the looks catalogues: coat, collar and jelly materials and the wear models, by index.
//
// Getters build the resource path from the index and load it; an index outside a table, a
// missing resource or one of another type gives nothing.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace purr {

namespace platform {
class Material;
struct Prefab;
}  // namespace platform

struct ResData {
    static constexpr std::array<std::string_view, 11> hairs = {
        "Gray", "AS", "Tora", "RB", "BW", "Black", "White", "Mike", "Cream", "GrayCream", "GrayWhite"};
    static constexpr std::array<std::string_view, 5> hairs_dog = {"Husky", "ShibaA", "ShibaB", "White",
                                                                  "Corgi"};
    static constexpr std::array<std::string_view, 3> jellyMats = {"Red", "Purple", "Orange"};
    static constexpr std::array<std::string_view, 13> rings = {
        "Red",  "Blue",  "Green", "Purple", "Orange", "Water", "YellowGreen",
        "Pink", "Brown", "Grey",  "Black",  "White",  "Yellow"};
    static constexpr std::array<std::string_view, 70> hats = {
        "BaseballCap", "SweatBand",   "Bowler",       "Lady",       "SunHat",
        "Cowboy",      "TopHat",      "Sleeping",     "Fancy",      "Fez",
        "Graduation",  "Christmas",   "Sailor",       "Police",     "FrenchPoliceman",
        "Fireman",     "ConeOfShame", "Umbrella",     "Sombrero",   "Asian",
        "Roman",       "Valkyre",     "Viking",       "Pirate",     "NativeAmerican",
        "Hunter",      "Elf",         "Wizard",       "Soldier",    "BlueHelmet",
        "Football",    "WeldingMask", "LaserGlasses", "Devil",      "Party",
        "Mohawk",      "Crown",       "Jester",       "Headphones", "Drinking",
        "TrafficCone", "Propeler",    "Fan",          "King",       "Detective",
        "Mafia",       "Winter",      "Aviation",     "Chef",       "Nurse",
        "Jester2",     "Witch",       "Miner",        "Winged",     "Spiky",
        "Samurai",     "Antenna",     "Alien",        "Antler",     "Winder",
        "Pot",         "Fruit",       "Candle",       "PaperBag",   "Unicorn",
        "Dino",        "Shark",       "Bunny",        "Flamingo",   "Elephant"};
    static constexpr std::array<std::string_view, 30> glasses = {
        "02",        "03",   "06",        "Blinds",   "Swag",        "01",       "Cinema", "08",
        "04",        "Snow", "Hearts",    "Lip",      "Star",        "Dollar",   "Euro",   "PalmTrees",
        "Lightning", "Fire", "Octopuses", "Flamingo", "Cat",         "Feathers", "Horned", "Alien",
        "Hypnotic",  "09",   "Eyelash",   "Nose",     "NightVision", "VR"};
    static constexpr std::array<std::string_view, 16> backs = {
        "Wing4White", "Wing4Gold",   "Wing4Red",     "Wing4Blue",   "Wing4Purple", "Wing4Black",
        "Wing8Brown", "Wing8Blue",   "Wing8Green",   "Wing8Purple", "Wing8Black",  "Wing10Brown",
        "Wing10Blue", "Wing10Green", "Wing10Purple", "Wing10Black"};

    // Stems to which an index (or "Purr") is appended.
    inline static const std::string path_placeItemFixed = "ItemData/Place/Fixed";
    inline static const std::string path_placeItemUnfixed = "ItemData/Place/Unfixed";
    inline static const std::string path_voice = "ItemData/Voice/";

    // 11 coats for cats (type 0), 5 for dogs (any other type).
    static int GetHairCount(int type);

    // Resource paths by index; empty outside the table.
    static std::string HairMatPath_Cat(int index);  // "CatMats/Cat_" + name
    static std::string HairMatPath_Dog(int index);  // "DogMats/Dog_" + name
    static std::string RingMatPath(int index);      // "RingMats/Ring_" + name
    static std::string JellyMatPath(int index);     // "JellyMats/" + name
    static std::string HatPath(int index);          // "Hats/" + name
    static std::string GlassPath(int index);        // "Glasses/" + name
    static std::string BackPath(int index);         // "Backs/" + name

    static std::shared_ptr<const platform::Material> GetHairMat_Cat(int index);
    static std::shared_ptr<const platform::Material> GetHairMat_Dog(int index);
    static std::shared_ptr<const platform::Material> GetRingMat(int index);
    static std::shared_ptr<const platform::Material> GetJellyMat(int index);
    static std::shared_ptr<const platform::Prefab> GetHat(int index);
    static std::shared_ptr<const platform::Prefab> GetGlass(int index);
    static std::shared_ptr<const platform::Prefab> GetBack(int index);
};

}  // namespace purr
