/*
 * Records each requested link, then passes it to the installed opener if its scheme is allowed.
 * The opener is one process-wide function, empty until SetOpener or UseSystemBrowser fills it.
 */
#include "platform/device/Links.h"

#include <SDL.h>

#include <string>

#include "platform/diag/EventLog.h"
#include "platform/diag/Log.h"

namespace purr::platform {

namespace {
std::function<bool(std::string_view)>& Opener() {
    static std::function<bool(std::string_view)> opener;
    return opener;
}
}  // namespace

bool Links::IsOpenable(std::string_view url) {
    for (std::string_view scheme : {"https://", "http://", "mailto:"})
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
    return false;
}

bool Links::Open(std::string_view url) {
    EventLog::Record("link", url);
    if (!Opener()) return false;
    if (!IsOpenable(url)) {
        LogLine("links", "not opening '" + std::string(url) + "': not a web or mail address");
        return false;
    }
    return Opener()(url);
}

void Links::SetOpener(std::function<bool(std::string_view url)> opener) { Opener() = std::move(opener); }

void Links::UseSystemBrowser() {
    SetOpener([](std::string_view url) {
        // A string_view need not end in a null, hence the copy for SDL.
        if (SDL_OpenURL(std::string(url).c_str()) == 0) return true;
        LogLine("links", std::string("cannot open a browser: ") + SDL_GetError());
        return false;
    });
}

}  // namespace purr::platform
