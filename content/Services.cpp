/*
 * Connects a run to its advert networks and its analytics file. The ad components share one object
 * that outlives scene switches, while the interstitial object is made anew on entering one of
 * three scenes. Limits and test network behaviour come from ServiceSettings.
 */
#include "content/Services.h"

#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/Device.h"
#include "platform/diag/Log.h"
#include "platform/scene/Engine.h"
#include "services/PrimaryAds.h"
#include "services/PrimaryRewardedAds.h"
#include "services/SecondaryAds.h"
#include "services/ServiceSettings.h"
#include "services/ShowInterstitial.h"
#include "core/TransData.h"

namespace purr {

using namespace platform;

void AddAdServices(Engine& e) {
    if (PrimaryAds::script) return;  // the run has them already
    std::string why;
    // The networks are configured before the components below exist, so these meet the final
    // settings when they are added. A refused setting is logged and the ad objects are still made.
    if (!ConfigureLocalAds(e, ServiceSettings::Get().testNetworks, &why))
        LogLine("services", std::string("testNetworks: ") + why + "; the test networks keep their defaults");
    GameObject& ads = e.CreateGameObject("Ads");
    e.Scenes().DontDestroyOnLoad(ads);
    ads.AddComponent<PrimaryAds>();
    ads.AddComponent<PrimaryRewardedAds>();
    // The three pointers are filled in after AddComponent returns, so InitSecondaryAds cannot use
    // them while it is being added. They point to components of the same object.
    auto& init = ads.AddComponent<InitSecondaryAds>();
    init.secondaryBanner = &ads.AddComponent<SecondaryBanner>();
    init.secondaryInterstitial = &ads.AddComponent<SecondaryInterstitial>();
    init.secondaryRewardedAds = &ads.AddComponent<SecondaryRewardedAds>();
}

void RegisterInterstitialScenes(SceneManager& scenes) {
    // Added once the scene is built, so the scene's own builder need not know of adverts.
    scenes.AddSceneLoadedListener([](const Scene& scene) {
        const std::string& name = scene.Name();
        if (name != TransData::buyScene && name != TransData::editScene && name != TransData::locationEditScene)
            return;
        // This object is not kept across scenes as the Ads object is, so entering the shop or an
        // editor again makes a new one.
        Game().CreateGameObject("ShowInterstitial").AddComponent<ShowInterstitial>();
    });
}

void UseAnalyticsFile() {
    const ServiceSettings& s = ServiceSettings::Get();
    // Analytics takes ownership of the sink through the unique_ptr.
    Analytics::SetSink(std::make_unique<JsonLinesSink>(Device::DataFolder() / "analytics", s.analyticsRotateBytes,
                                                       s.analyticsKeepFiles));
}

void StopAnalytics() { Analytics::SetSink(nullptr); }

}  // namespace purr
