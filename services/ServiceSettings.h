// services — the settings of the outside services: every advert id, the test devices, the
// analytics file's limits and how the local test networks behave. Release values are the
// defaults below; a "services.json" in the data folder overrides any of them (for testing the
// advert rules, or for a build with other ids):
//
//   {"ads": {"primaryBanner": {"android": "...", "ios": "..."}, "primaryInterstitial": {...},
//            "primaryRewarded": {...}, "testDevices": ["..."], "secondaryGameId": {...},
//            "secondaryBanner": {...}, "secondaryInterstitial": {...}, "secondaryRewarded": {...}},
//    "analytics": {"rotateBytes": 262144, "keepFiles": 3},
//    "testNetworks": {"primary": {...}, "secondary": {...}}}
//
// ("testNetworks" as platform/ads/LocalAdNetwork.h describes.) A file that cannot be read is
// logged once and the defaults stand.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace purr {

struct ServiceSettings {
    static constexpr const char* kFileName = "services.json";

    // An id that differs between the two phone platforms; the desktop takes the Android one.
    struct PerPlatform {
        std::string android, ios;
        const std::string& ForThisDevice() const;
    };

    // First network: ad units (its public test units until the release ones are set).
    PerPlatform primaryBanner{"ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/2934735716"};
    PerPlatform primaryInterstitial{"ca-app-pub-3940256099942544/1033173712",
                                    "ca-app-pub-3940256099942544/4411468910"};
    PerPlatform primaryRewarded{"ca-app-pub-3940256099942544/5224354917", "ca-app-pub-3940256099942544/1712485313"};
    std::vector<std::string> testDevices;
    // Second network: the game ids and placements.
    PerPlatform secondaryGameId{"5500001", "5500002"};
    PerPlatform secondaryBanner{"Banner_Android", "Banner_iOS"};
    PerPlatform secondaryInterstitial{"Interstitial_Android", "Interstitial_iOS"};
    PerPlatform secondaryRewarded{"Rewarded_Android", "Rewarded_iOS"};

    // The analytics file is rotated once it passes this size; this many old files are kept.
    std::size_t analyticsRotateBytes = 256 * 1024;
    int analyticsKeepFiles = 3;

    // How the local test networks behave, handed to them at start-up.
    nlohmann::json testNetworks = nlohmann::json::object();

    // The settings of this run: read from the data folder on first use after a fresh start.
    static const ServiceSettings& Get();
    // Reads settings from JSON over the defaults; false with the reason for a value of a wrong type.
    static bool FromJson(const nlohmann::json& j, ServiceSettings& out, std::string* error);
};

}  // namespace purr
