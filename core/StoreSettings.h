// core — where the game's pages in the app stores are. These are release settings: change them
// here when the store entries change; the rules that build links only join them.
#pragma once

#include <string_view>

namespace purr {

struct StoreSettings {
    // iOS: address, then the language segment of the store front, then the app path and id.
    static constexpr std::string_view iosStoreAddress = "https://apps.apple.com/";
    static constexpr std::string_view iosAppPath = "app/purrloft/id";
    static constexpr std::string_view iosAppId = "6450000000";
    // Android: the details page of the package.
    static constexpr std::string_view androidDetailsAddress =
        "https://play.google.com/store/apps/details?id=";
    static constexpr std::string_view androidPackageId = "com.purrloft.game";
};

}  // namespace purr
