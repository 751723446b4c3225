// content — the outside services of a run: the advert networks' object (made once, at boot, and
// kept for the whole run) and the analytics sink in the data folder.
#pragma once

namespace purr::platform {
class Engine;
}

namespace purr {

// The advert objects of both networks, kept across scenes; once per run.
void AddAdServices(platform::Engine& engine);
// The analytics file in the data folder, with the limits of the settings.
void UseAnalyticsFile();
void StopAnalytics();

}  // namespace purr
