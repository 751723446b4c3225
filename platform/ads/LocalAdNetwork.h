// platform/ads — the local test networks: adverts that run on this machine, so that every branch
// of the game's advert rules can be played on the desktop and headless.
//
//   banner        a card at the top right, shown once loaded
//   interstitial  a full-screen card with a close button ("adCloseBtn")
//   rewarded      a video of `videoSeconds` with a skip button ("adSkipBtn"); watched to its end
//                 it pays and offers the close button; skipped, it pays nothing
//
// A load is ready `loadSeconds` after it was asked for (real seconds: the game's time stands
// still under a full-screen advert), unless its kind is unavailable (it waits until the kind is
// available again) or fails (the load reports an error). The behaviour comes from the settings
// file and from the sim, as JSON:
//
//   {"initSeconds": 0.5, "initFails": false, "videoSeconds": 5, "skipAfterSeconds": 0,
//    "showFails": false, "banner": {"available": true, "fails": false, "loadSeconds": 1},
//    "interstitial": {...}, "rewarded": {...}, "rewardedPlacements": ["Rewarded_Android"]}
//
// Any key may be left out. Making a kind available again or changing its loadSeconds re-times
// its loads still waiting, from now.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace purr::platform {

class Engine;

struct LocalAdKindBehaviour {
    bool available = true;
    bool fails = false;
    double loadSeconds = 1.0;
};

struct LocalAdBehaviour {
    double initSeconds = 0.5;
    bool initFails = false;
    double videoSeconds = 5.0;
    double skipAfterSeconds = 0.0;  // the skip button shows this long into a video
    bool showFails = false;         // a show of a ready advert reports a failure instead
    LocalAdKindBehaviour banner{true, false, 1.0};
    LocalAdKindBehaviour interstitial{true, false, 1.5};
    LocalAdKindBehaviour rewarded{true, false, 3.0};
    // The second network's placements that play as rewarded videos (the others are
    // interstitials); empty: any placement whose id contains "ewarded".
    std::vector<std::string> rewardedPlacements;
};

enum class LocalAdNetworkId { Primary, Secondary };

// The behaviour of one local network of `engine`, to read or change.
LocalAdBehaviour& LocalAdBehaviourOf(Engine& engine, LocalAdNetworkId network);
// Applies a JSON change to one behaviour; false with the reason for a key or value it does not
// know (the behaviour is then left as it was).
bool ApplyLocalAdBehaviour(LocalAdBehaviour& behaviour, const nlohmann::json& change, std::string* error);
// Applies {"primary": {...}, "secondary": {...}} to the two networks; keys of one behaviour at the
// top apply to both. Pending loads are re-timed as described above.
bool ConfigureLocalAds(Engine& engine, const nlohmann::json& change, std::string* error);

}  // namespace purr::platform
