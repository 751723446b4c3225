// platform/ads — the two advertising networks the game earns through, as the game sees them.
//
// The first network hands out ad objects that carry their own events (a banner view, an
// interstitial, a rewarded video); the second works with placement ids and listeners. Both
// call back on the frame loop, between frames, never from another thread.
//
// Every identifier (ad unit, placement, game id, test device) comes from the caller: the
// networks know none of their own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace purr::platform {

class Engine;

enum class AdPosition { TopRight };

// A banner's size in density-independent points.
struct AdSize {
    int width = 320, height = 50;
    static AdSize Banner() { return {320, 50}; }
};

// --- the first network ---

class BannerView {
public:
    virtual ~BannerView() = default;
    std::function<void()> OnBannerAdLoaded;
    std::function<void(const std::string& error)> OnBannerAdLoadFailed;
    // Requests a banner; once one has come it shows (unless hidden) and OnBannerAdLoaded fires.
    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsLoaded() const = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& error)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    virtual void LoadAd() = 0;
    virtual bool IsLoaded() const = 0;
    // Covers the screen until the player closes it; one show per loaded ad.
    virtual void Show() = 0;
};

struct Reward {
    std::string type;
    double amount = 0;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& error)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    // Only for a video watched to its end, before OnAdClosed.
    std::function<void(const Reward&)> OnUserEarnedReward;
    virtual void LoadAd() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class PrimaryAdNetwork {
public:
    virtual ~PrimaryAdNetwork() = default;
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual void SetTestDevices(std::vector<std::string> deviceIds) = 0;
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) = 0;
};

// --- the second network ---

enum class ShowCompletionState { Completed, Skipped, Unknown };

struct InitializationListener {
    std::function<void()> complete;
    std::function<void(const std::string& error)> failed;
};

struct LoadListener {
    std::function<void(const std::string& placementId)> loaded;
    std::function<void(const std::string& placementId, const std::string& error)> failed;
};

struct ShowListener {
    std::function<void(const std::string& placementId)> start;
    std::function<void(const std::string& placementId, ShowCompletionState state)> complete;
    std::function<void(const std::string& placementId, const std::string& error)> failure;
};

struct BannerLoadListener {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> error;
};

struct BannerShowListener {
    std::function<void()> shown;
    std::function<void()> hidden;
};

class SecondaryAdNetwork {
public:
    virtual ~SecondaryAdNetwork() = default;
    virtual void Initialize(const std::string& gameId, bool testMode, InitializationListener listener) = 0;
    virtual bool IsInitialized() const = 0;
    // Interstitial and rewarded placements.
    virtual void Load(const std::string& placementId, LoadListener listener) = 0;
    virtual void Show(const std::string& placementId, ShowListener listener) = 0;

    virtual void BannerSetPosition(AdPosition position) = 0;
    virtual void BannerLoad(const std::string& placementId, BannerLoadListener listener) = 0;
    virtual void BannerShow(const std::string& placementId, BannerShowListener listener) = 0;
    virtual void BannerHide() = 0;
};

// The networks of this platform for an engine (made on first use, gone with the engine). Here
// they are the local test networks of LocalAdNetwork.h.
PrimaryAdNetwork& PrimaryNetwork(Engine& engine);
SecondaryAdNetwork& SecondaryNetwork(Engine& engine);

// Whether a full-screen advert of either network covers the game now.
bool AdCoversScreen(Engine& engine);
// Whether a banner of either network shows now, and the height it takes at the top right in
// reference units of the 1280 × 720 canvas (so screens can keep their buttons clear of it).
bool BannerShowing(Engine& engine);
inline constexpr float kBannerCanvasWidth = 400.0f, kBannerCanvasHeight = 62.0f;
// How much lower a card centred on the canvas must sit (reference units) so that its top stays
// clear of the banner's band whenever the two would meet: 0 for a card that is low or narrow enough;
// a card too tall for that goes only as low as keeps its foot on the screen.
constexpr float CardDropUnderBanner(float cardWidth, float cardHeight, float gap = 10.0f) {
    const float top = (720.0f - cardHeight) * 0.5f, right = (1280.0f + cardWidth) * 0.5f;
    if (right <= 1280.0f - kBannerCanvasWidth || top >= kBannerCanvasHeight + gap) return 0.0f;
    const float wanted = kBannerCanvasHeight + gap - top, room = top - 8.0f;
    return wanted < room ? wanted : (room > 0.0f ? room : 0.0f);
}

}  // namespace purr::platform
