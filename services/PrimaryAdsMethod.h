// services — helpers of the first ad network: its ids (settings), its test devices, and holding
// the music and the game's time while a full-screen advert covers the game.
#pragma once

#include <functional>
#include <string>

namespace purr {

struct PrimaryAdsMethod {
    static std::string GetAdUnitId_Banner();
    static std::string GetAdUnitId_Interstitial();
    static std::string GetAdUnitId_Reward();
    static void SetTestDevices();

    // "PAUSE" holds the music, "RESUME" lets it go on. Acts where the advert is drawn over a
    // running game (iOS, and the desktop's local networks); elsewhere the system stops the game
    // under the advert by itself.
    static void PauseBGMOnAd(const std::string& state);
    // The game's time scale to 0 and back to 1, under the same rule.
    static void TotalPause();
    static void TotalResume();

    // How the music is held: by default every music source of the scene (the play scene's
    // music and the other scenes' BGMManager). A sound layer with its own pause replaces it.
    inline static std::function<void(bool pause)> musicPauseHook;

    // Whether adverts cover a running game here (see above).
    static bool PausesAroundAds();
};

}  // namespace purr
