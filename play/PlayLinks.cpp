#include "play/PlayLinks.h"

#include "platform/device/Links.h"
#include "platform/diag/EventLog.h"

namespace purr {

void PlayLinks::Open(std::string_view url) { platform::Links::Open(url); }

// The desktop has no share sheet: the link itself opens, where the player can pass it on.
void PlayLinks::Share(std::string_view text, std::string_view url) {
    platform::EventLog::Record("share", std::string(text) + std::string(url));
    platform::Links::Open(url);
}

}  // namespace purr
