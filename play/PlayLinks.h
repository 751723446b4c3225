// play — the maker's pages outside the game that the menu and the more-apps dialog open. These
// are release settings, like the store pages: change them here, the buttons only open them.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace purr {

struct PlayLinks {
    static constexpr std::string_view socialPage = "https://x.com/purrloft";
    static constexpr std::string_view videoChannel = "https://www.youtube.com/@purrloft";
    static constexpr std::string_view supportMail = "mailto:support@purrloft.com?subject=Purrloft";
    static constexpr std::string_view privacyPolicy = "https://purrloft.com/privacy";
    static constexpr std::string_view linkPage = "https://purrloft.com/links";

    struct OtherApp {
        std::string_view name;
        std::string_view url;
    };
    static constexpr std::array<OtherApp, 2> otherApps = {{
        {"Purrloft Puzzle", "https://purrloft.com/apps/puzzle"},
        {"Purrloft Piano", "https://purrloft.com/apps/piano"},
    }};

    // Hands the address to the device (the default browser on the desktop; only logged in
    // headless runs); the event log keeps it so a run shows where a button led.
    static void Open(std::string_view url);
    // The system share sheet with a text and a link.
    static void Share(std::string_view text, std::string_view url);
};

}  // namespace purr
