// core — the shop's price tables (coin units, shown as one tenth) and the voices' display names.
//
// The shop's pictures come with the shop's screens.
#pragma once

#include <array>
#include <string>

namespace purr {

// Holds the shop's prices as compile-time arrays, one per kind of item and indexed by the item's
// position in its kind, beside the functions that name the voices. A stored 1000 is shown as 100.
// The array sizes are written out: raising one without adding a price leaves a 0 at the end, while
// too many prices fail to compile.
struct BuyItemData {
    static constexpr std::array<int, 13> collar_prices = {1000, 1000, 2000, 2000, 3000, 3000, 3000,
                                                          3000, 4000, 4000, 4000, 4000, 5000};
    // Prices rise in groups of four up to 8000 at indices 40 to 43, then start again from 2000 at
    // 44, so a higher index does not mean a dearer hat. The last group, 68 and 69, has only two.
    static constexpr std::array<int, 70> hat_prices = {
        1000, 1000, 1000, 1000, 1500, 1500, 1500, 1500, 2000, 2000, 2000, 2000, 2500, 2500,
        2500, 2500, 3000, 3000, 3000, 3000, 3500, 3500, 3500, 3500, 4000, 4000, 4000, 4000,
        5000, 5000, 5000, 5000, 6000, 6000, 6000, 6000, 7000, 7000, 7000, 7000, 8000, 8000,
        8000, 8000, 2000, 2000, 2000, 2000, 3000, 3000, 3000, 3000, 4000, 4000, 4000, 4000,
        5000, 5000, 5000, 5000, 6000, 6000, 6000, 6000, 7000, 7000, 7000, 7000, 8000, 8000};
    // Follows (index / 4 + 1) * 1000 throughout: index 29 gives 29 / 4 = 7, hence 8000.
    static constexpr std::array<int, 30> glass_prices = {
        1000, 1000, 1000, 1000, 2000, 2000, 2000, 2000, 3000, 3000, 3000, 3000, 4000, 4000, 4000,
        4000, 5000, 5000, 5000, 5000, 6000, 6000, 6000, 6000, 7000, 7000, 7000, 7000, 8000, 8000};
    static constexpr std::array<int, 16> back_prices = {6000, 6000, 6000, 6000, 6000, 6000, 7000, 7000,
                                                        7000, 7000, 7000, 8000, 8000, 8000, 8000, 8000};
    // The 21 entries match the indices 0 to 20 that GetVoiceName names; in that order the zero
    // prices fall on "Cat 1", "Cat 2" and "Dog 2".
    static constexpr std::array<int, 21> voice_prices = {0,    0,    1000, 1000, 2000, 2000, 3000,
                                                         3000, 2000, 3000, 2000, 2000, 3000, 4000,
                                                         3000, 3000, 4000, 4000, 5000, 0,    4000};
    static constexpr std::array<int, 19> prices_fixedItems = {
        0, 0, 0, 0, 2000, 1000, 3000, 5000, 2000, 2000, 2000, 2000, 2000, 3000, 4000, 4000, 6000, 5000, 6000};
    static constexpr std::array<int, 4> prices_unfixedItems = {0, 10000, 4000, 8000};
    static constexpr std::array<int, 1> newCat_prices = {15000};

    // The voice's name in the current language ("Cat 3", "ねこ3"); "" for an index with no voice.
    static std::string GetVoiceName(int num);
    static std::string GetCatTxt();
    static std::string GetDogTxt();
    static std::string GetLionTxt();
    static std::string GetCowTxt();
    static std::string GetChickTxt();
    static std::string GetBirdTxt();
    static std::string GetCuckooTxt();
    static std::string GetOtterTxt();
    static std::string GetTrampolineTxt();
};

}  // namespace purr
