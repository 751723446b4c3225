#include "play/PlayLinks.h"

#include "platform/device/Links.h"
#include "platform/diag/EventLog.h"
#include "platform/scene/Engine.h"
#include "platform/ui/ShareSheet.h"

namespace purr {

void PlayLinks::Open(std::string_view url) { platform::Links::Open(url); }

// The game's own sheet on the desktop; where none can show, only the log has it.
void PlayLinks::Share(std::string_view text, std::string_view url) {
    if (!platform::Engine::HasCurrent() ||
        !platform::ShareSheet::Open(platform::Game(), {std::string(text), std::string(url), {}}))
        platform::EventLog::Record("share", std::string(text) + std::string(url));
}

}  // namespace purr
