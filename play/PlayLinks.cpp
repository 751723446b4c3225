#include "play/PlayLinks.h"

#include "platform/diag/EventLog.h"
#include "platform/scene/Engine.h"
#include "platform/ui/ShareSheet.h"

namespace purr {

// The desktop build has no browser hand-off or share sheet yet; the log is what a run can check.
void PlayLinks::Open(std::string_view url) {
    platform::EventLog::Record("link", url);
}

void PlayLinks::Share(std::string_view text, std::string_view url) {
    if (!platform::Engine::HasCurrent() ||
        !platform::ShareSheet::Open(platform::Game(), {std::string(text), std::string(url), {}}))
        platform::EventLog::Record("share", std::string(text) + std::string(url));
}

}  // namespace purr
