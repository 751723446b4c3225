// content — the outside services of a run: the advert networks' object (made once, at boot, and
// kept for the whole run) and the analytics sink in the data folder.
#pragma once

namespace purr::platform {
class Engine;
class SceneManager;
}  // namespace purr::platform

namespace purr {

// The advert objects of both networks, kept across scenes; once per run.
void AddAdServices(platform::Engine& engine);
// The scenes entered from the play screen that may open with an interstitial (ShowInterstitial):
// the shop and the two editors.
void RegisterInterstitialScenes(platform::SceneManager& scenes);
// The analytics file in the data folder, with the limits of the settings.
void UseAnalyticsFile();
void StopAnalytics();

}  // namespace purr
