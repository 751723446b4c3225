// platform/device — handing a link to the device: the default browser (or mail program) on the
// desktop, nothing at all in headless runs and tests. Every link handed over is written to the
// event log ("link"), so a run shows where a button led either way.
#pragma once

#include <functional>
#include <string_view>

namespace purr::platform {

struct Links {
    // Logs `url`, then opens it if an opener is set and the link is a web or mail address.
    // False when it was only logged.
    static bool Open(std::string_view url);
    // The window's opener; none (the default) for headless runs.
    static void SetOpener(std::function<bool(std::string_view url)> opener);
    // SDL's hand-off to the desktop's default browser.
    static void UseSystemBrowser();
    // Web and mail addresses only: a link never starts anything else on the player's machine.
    static bool IsOpenable(std::string_view url);
};

}  // namespace purr::platform
