#include "play/PlayLinks.h"

#include "platform/diag/EventLog.h"

namespace purr {

// The desktop build has no browser hand-off or share sheet yet; the log is what a run can check.
void PlayLinks::Open(std::string_view url) {
    platform::EventLog::Record("link", url);
}

void PlayLinks::Share(std::string_view text, std::string_view url) {
    platform::EventLog::Record("share", std::string(text) + std::string(url));
}

}  // namespace purr
