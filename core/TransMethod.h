// core — small rules many parts of the game share.
#pragma once

#include <string_view>

namespace purr {

struct TransMethod {
    // The play scene shows the yard: "LOCATION" is 0 or missing.
    static bool IsInYard();
    // Whether the active scene has this name.
    static bool CurrentSceneIs(std::string_view sceneName);
};

}  // namespace purr
