/*
 * Stands in for two advert networks inside the engine, with timed loads, callbacks and pictures
 * built from ordinary UI objects. A load request puts a slot in a shared queue, and an
 * end-of-frame tick decides from the current behaviour settings when it finishes and whether it
 * fails. Showing a full-screen advert stores it in a single place that both networks share; the
 * same tick then opens it, plays it and takes it down. Settings changed through the functions at
 * the end are read by that tick, so they also affect loads already waiting.
 */
#include "platform/ads/LocalAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/ads/AdNetwork.h"
#include "platform/device/Device.h"
#include "platform/diag/EventLog.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiOverlay.h"
#include "platform/ui/Widget.h"

namespace purr::platform {

namespace {

enum class Kind { Banner, Interstitial, Rewarded };

const char* KindName(Kind k) {
    switch (k) {
        case Kind::Banner: return "banner";
        case Kind::Interstitial: return "interstitial";
        case Kind::Rewarded: return "rewarded";
    }
    return "?";
}

const char* NetworkName(LocalAdNetworkId n) { return n == LocalAdNetworkId::Primary ? "primary" : "secondary"; }

// The few words a test advert says, in the device's language, as a real network's own would.
std::string Say(const char* en, const char* ja, const char* es, const char* ru) {
    // The whole string is compared, so a value with a region such as "ja-JP" would fall through to
    // English.
    const std::string lang = Device::SystemLanguage();
    if (lang == "ja") return ja;
    if (lang == "es") return es;
    if (lang == "ru") return ru;
    return en;
}

void Log(LocalAdNetworkId n, Kind k, const std::string& what) {
    EventLog::Record("ad", std::string(NetworkName(n)) + " " + KindName(k) + " " + what);
}

// One advert asked for: waiting, loaded, or spent.
struct Slot {
    Kind kind = Kind::Banner;
    std::string id;  // ad unit or placement
    // Clearing this cancels a queued load: the next tick drops the entry without calling either
    // callback.
    bool loading = false;
    bool loaded = false;
    // Moment on the LocalAds::Now() clock from which the load may finish; Retime can move it while
    // the slot waits.
    double due = 0;
    std::function<void()> onLoaded;
    std::function<void(const std::string&)> onFailed;
};

// A full-screen advert on the screen.
struct FullScreen {
    LocalAdNetworkId network{};
    Kind kind = Kind::Interstitial;
    std::string id;
    // False between ShowFullScreen and the next tick. Until it turns true no UI exists and the
    // pointers below are null.
    bool opened = false;
    double openedAt = 0;
    // Turns true when a rewarded video reaches its length, and is handed to onClosed. It stays
    // false for an interstitial.
    bool watched = false;
    // The buttons set these two flags and nothing else; TickFullScreen acts on them, so the advert
    // comes down in one place.
    bool closeRequested = false;
    bool skipRequested = false;
    std::function<void()> onOpening;
    std::function<void()> onWatched;  // a rewarded video reached its end
    std::function<void(bool watched)> onClosed;
    WeakRef<GameObject> root;
    // Plain pointers into the tree under root, filled by BuildFullScreen and usable while that
    // tree stands. The progress bar, countdown and skip button stay null for an interstitial,
    // hence the null checks in the tick.
    Image* picture = nullptr;
    Slider* progress = nullptr;
    Label* countdown = nullptr;
    GameObject* skipBtn = nullptr;
    GameObject* closeBtn = nullptr;
};

constexpr Color kAdDark{0.06f, 0.07f, 0.10f, 1.0f};
constexpr Color kAdBadge{1.0f, 0.80f, 0.20f, 1.0f};
constexpr Color kAdInk{0.12f, 0.12f, 0.16f, 1.0f};

// A bright stripe-and-paw picture standing for an advert's creative.
TextureRef AdPicture() {
    // Generated on the first call and then shared by banners and full-screen adverts.
    static const TextureRef picture = Texture::Generate(512, 288, [](float u, float v) {
        // Diagonal bands: the fraction of u * 6 + v * 3 picks light or dark. At v = 0, u = 0.05
        // gives 0.3 and stays light, while u = 0.1 gives 0.6 and is darkened to 86%.
        const float stripe = std::fmod(u * 6.0f + v * 3.0f, 1.0f) < 0.5f ? 0.0f : 1.0f;
        glm::vec3 c = glm::mix(glm::vec3(0.36f, 0.55f, 0.95f), glm::vec3(0.98f, 0.52f, 0.60f), u);
        c = glm::mix(c, c * 0.86f, stripe);
        // A paw in the middle: a pad and four toes.
        const glm::vec2 p((u - 0.5f) * 16.0f / 9.0f, v - 0.55f);
        // Distances are in picture heights. The x of p was scaled by 16/9 to match the 512 by 288
        // texture, which keeps the discs round.
        auto disc = [&p](glm::vec2 at, float r) { return glm::length(p - at) < r; };
        if (disc({0.0f, 0.06f}, 0.17f) || disc({-0.2f, -0.16f}, 0.07f) || disc({-0.07f, -0.25f}, 0.07f) ||
            disc({0.07f, -0.25f}, 0.07f) || disc({0.2f, -0.16f}, 0.07f))
            c = glm::vec3(1.0f, 0.97f, 0.92f);
        return glm::vec4(c, 1.0f);
    });
    return picture;
}

// The ad objects and networks below hold a reference to the hub, and the hub holds the networks by
// value, so the bodies that use the hub come after its definition.
class LocalAds;

// --- the first network's ad objects ---

class LocalBanner final : public BannerView {
public:
    LocalBanner(LocalAds& ads, std::string unit) : ads_(ads), unit_(std::move(unit)) {}
    ~LocalBanner() override;
    void LoadAd() override;
    void Show() override;
    void Hide() override;
    bool IsLoaded() const override { return slot_ && slot_->loaded; }

private:
    LocalAds& ads_;
    std::string unit_;
    // The ad object is the slot's lasting owner, since the load queue keeps a weak reference.
    // Replacing or destroying it therefore abandons a load that is still waiting.
    std::shared_ptr<Slot> slot_;
    // Remembers a Hide() made before the load ends, so that the finished load does not put the
    // banner up.
    bool hidden_ = false;
};

// One load serves one show: a show that is accepted clears the loaded flag, and LoadAd must be
// called again before the next.
class LocalInterstitial final : public InterstitialAd {
public:
    LocalInterstitial(LocalAds& ads, std::string unit) : ads_(ads), unit_(std::move(unit)) {}
    void LoadAd() override;
    bool IsLoaded() const override { return slot_ && slot_->loaded; }
    void Show() override;

private:
    LocalAds& ads_;
    std::string unit_;
    std::shared_ptr<Slot> slot_;
    // A token that dies with this object. A running show keeps weak copies of it and tests them
    // before touching the object, because the advert on screen can outlast it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class LocalRewarded final : public RewardedAd {
public:
    LocalRewarded(LocalAds& ads, std::string unit) : ads_(ads), unit_(std::move(unit)) {}
    void LoadAd() override;
    bool IsLoaded() const override { return slot_ && slot_->loaded; }
    void Show() override;

private:
    LocalAds& ads_;
    std::string unit_;
    std::shared_ptr<Slot> slot_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A factory without state of its own. The objects it hands out keep a reference to the hub, and a
// banner calls the hub from its destructor, so they must be gone before the hub is.
class LocalPrimary final : public PrimaryAdNetwork {
public:
    explicit LocalPrimary(LocalAds& ads) : ads_(ads) {}
    void Initialize(std::function<void()> onInitialized) override;
    void SetTestDevices(std::vector<std::string> deviceIds) override;
    // Size and position are not used: BuildBanner gives every banner the same size and corner.
    std::unique_ptr<BannerView> CreateBanner(const std::string& unit, AdSize, AdPosition) override {
        return std::make_unique<LocalBanner>(ads_, unit);
    }
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unit) override {
        return std::make_unique<LocalInterstitial>(ads_, unit);
    }
    std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unit) override {
        return std::make_unique<LocalRewarded>(ads_, unit);
    }

private:
    LocalAds& ads_;
};

// Works by placement id instead of handing out ad objects, so the slots and the banner listener
// live here, as long as the hub does.
class LocalSecondary final : public SecondaryAdNetwork {
public:
    explicit LocalSecondary(LocalAds& ads) : ads_(ads) {}
    void Initialize(const std::string& gameId, bool testMode, InitializationListener listener) override;
    bool IsInitialized() const override { return initialized_; }
    void Load(const std::string& placementId, LoadListener listener) override;
    void Show(const std::string& placementId, ShowListener listener) override;
    void BannerSetPosition(AdPosition) override {}
    void BannerLoad(const std::string& placementId, BannerLoadListener listener) override;
    void BannerShow(const std::string& placementId, BannerShowListener listener) override;
    void BannerHide() override;

    // Set by the timer that Initialize starts, not by Initialize itself; until then Load answers
    // with a failure.
    bool initialized_ = false;
    // The latest slot for each placement. An entry stays after its advert was shown, with loaded
    // cleared, until the next Load replaces it.
    std::map<std::string, std::shared_ptr<Slot>> placements_;
    std::shared_ptr<Slot> banner_;
    // Kept from the last accepted BannerShow because its hidden callback is needed later, in
    // BannerHide.
    BannerShowListener bannerListener_;

private:
    Kind KindOf(const std::string& placementId) const;
    LocalAds& ads_;
};

// Both networks of one engine, their loads, banners and the one full-screen advert at a time.
class LocalAds {
public:
    // The networks receive *this while the hub is still being built, which works because their
    // constructors just store the reference.
    explicit LocalAds(Engine& engine) : engine_(engine), primary_(*this), secondary_(*this) {
        // Loads, timers and the full-screen advert move forward in this hook alone. It captures
        // this, so the hub has to live as long as the engine runs its end-of-frame work.
        engine.AddEndOfFrame([this] { Tick(); });
    }

    Engine& engine_;
    LocalAdBehaviour behaviour_[2];
    LocalPrimary primary_;
    LocalSecondary secondary_;

    // The one clock for due times and for the video. Values from another clock must not be mixed
    // with it.
    double Now() const { return engine_.Time().unscaledTime; }
    // The network id doubles as an index into arrays of two, here and for banners_, so its values
    // have to stay 0 and 1.
    LocalAdBehaviour& Behaviour(LocalAdNetworkId n) { return behaviour_[static_cast<int>(n)]; }
    // Returns a reference into the object passed in, so it serves the live settings as well as the
    // copies compared in ConfigureLocalAds.
    static LocalAdKindBehaviour& KindBehaviour(LocalAdBehaviour& b, Kind k) {
        return k == Kind::Banner ? b.banner : k == Kind::Interstitial ? b.interstitial : b.rewarded;
    }

    // Never runs fn on the spot. With a due time of Now() it runs in the next tick, which is how
    // listeners are kept from being called inside the method that took them.
    void Later(double due, std::function<void()> fn) { timers_.push_back({due, std::move(fn)}); }

    // Queues the slot with its wait counted from now: asked at 10 s with loadSeconds 2, it is due
    // at 12 s. The caller must keep the slot alive, as the queue does not.
    void RequestLoad(LocalAdNetworkId n, const std::shared_ptr<Slot>& slot) {
        slot->loaded = false;
        slot->loading = true;
        slot->due = Now() + KindBehaviour(Behaviour(n), slot->kind).loadSeconds;
        loads_.push_back({n, slot});
        Log(n, slot->kind, "requested " + slot->id);
    }

    // Re-times the loads of one kind still waiting after a change of its behaviour.
    void Retime(LocalAdNetworkId n, Kind kind) {
        // The wait starts again from now instead of from the request. A load asked for at 10 s
        // with a wait of 5 and re-timed at 13 s to a wait of 1 is due at 14 s, not 11 s.
        for (auto& l : loads_)
            if (l.network == n)
                if (auto s = l.slot.lock(); s && s->loading && s->kind == kind)
                    s->due = Now() + KindBehaviour(Behaviour(n), s->kind).loadSeconds;
    }

    // True from the moment a show is accepted, even before the tick has built its UI.
    bool Covering() const { return full_.has_value(); }

    // Puts a full-screen advert up; false (and nothing shown) when one is up already.
    bool ShowFullScreen(FullScreen f) {
        if (full_) return false;
        // Just stores the request; TickFullScreen builds the UI and calls onOpening.
        full_ = std::move(f);
        return true;
    }

    // --- banners ---
    void SetBannerVisible(LocalAdNetworkId n, bool visible, const std::string& id) {
        // Each network has one banner place. Asking for the state it is already in changes
        // nothing, so a banner that is up keeps the id text it was built with.
        auto& b = banners_[static_cast<int>(n)];
        if (visible && !b.Get()) {
            b = &BuildBanner(n, id);
        } else if (!visible && b.Get()) {
            // A root whose destruction has already begun is not destroyed a second time. The
            // reference is reset either way, so BannerVisible turns false at once.
            if (!b->Destroying()) engine_.Destroy(b.Get());
            b.Reset();
        }
    }
    bool BannerVisible(LocalAdNetworkId n) const { return banners_[static_cast<int>(n)].Get() != nullptr; }

private:
    struct Load {
        LocalAdNetworkId network;
        // Weak, so that dropping the advert is enough to cancel its load.
        std::weak_ptr<Slot> slot;
    };
    struct Timer {
        double due;
        std::function<void()> fn;
    };

    void Tick() {
        // One reading of the clock serves the whole tick: timers first, then loads, then the
        // full-screen advert.
        const double now = Now();
        // Callbacks may ask for more; they wait for the next frame.
        std::vector<Timer> due;
        // Due timers are moved out of the list before any of them runs. Called inside this loop, a
        // callback that queues another with Later(Now(), ...) would be met again in the same pass,
        // possibly without end.
        for (auto it = timers_.begin(); it != timers_.end();) {
            if (it->due <= now) {
                due.push_back(std::move(*it));
                it = timers_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& t : due) t.fn();

        // Finished loads are gathered first for the same reason: a callback may request a new load
        // with a wait of zero. The strong references also keep a slot's closure alive while it
        // runs, even if the handler drops its advert.
        std::vector<std::pair<LocalAdNetworkId, std::shared_ptr<Slot>>> ready;
        for (auto it = loads_.begin(); it != loads_.end();) {
            auto slot = it->slot.lock();
            // Either the owner has gone or the load was cancelled; both leave the queue without a
            // callback.
            if (!slot || !slot->loading) {
                it = loads_.erase(it);
                continue;
            }
            // While available is false the load stays queued past its due time, with neither
            // success nor failure reported, until the setting changes.
            const LocalAdKindBehaviour& kb = KindBehaviour(Behaviour(it->network), slot->kind);
            if (kb.available && now >= slot->due) {
                ready.emplace_back(it->network, slot);
                it = loads_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& [n, slot] : ready) {
            if (slot.use_count() == 1) continue;  // its advert was dropped by an earlier callback
            slot->loading = false;
            // Success or failure is settled when the load ends, so changing fails while a load
            // waits still decides its outcome.
            if (KindBehaviour(Behaviour(n), slot->kind).fails) {
                Log(n, slot->kind, "failed to load " + slot->id);
                if (slot->onFailed) slot->onFailed("No fill");
            } else {
                // Set before the callback, so that a handler can call Show straight from its
                // loaded event.
                slot->loaded = true;
                Log(n, slot->kind, "loaded " + slot->id);
                if (slot->onLoaded) slot->onLoaded();
            }
        }
        // Runs last, so an advert shown from one of the callbacks above opens in this same tick.
        TickFullScreen(now);
    }

    void TickFullScreen(double now) {
        if (!full_) return;
        FullScreen& f = *full_;
        if (!f.opened) {
            f.opened = true;
            f.openedAt = now;
            BuildFullScreen(f);
            Log(f.network, f.kind, "opened " + f.id);
            if (f.onOpening) f.onOpening();
            if (!full_) return;
        }
        const LocalAdBehaviour& b = Behaviour(f.network);
        const double played = now - f.openedAt;
        // A requested skip stops playback at once. If skip was pressed just before the tick in
        // which the video would have ended, the advert closes without a reward.
        if (f.kind == Kind::Rewarded && !f.watched && !f.skipRequested) {
            // The floor keeps the division below away from zero: with videoSeconds 0 the video
            // lasts 0.1 s.
            const double length = std::max(0.1, b.videoSeconds);
            if (f.progress) f.progress->SetValue(static_cast<float>(std::min(1.0, played / length)));
            if (f.picture) {
                // The "video": its colours drift as it plays.
                const float phase = static_cast<float>(played * 1.7);
                // Each channel swings between 0.70 and 1.0; the offsets 2.1 and 4.2 put red, green
                // and blue about a third of a turn apart.
                f.picture->color = Color{0.85f + 0.15f * std::sin(phase), 0.85f + 0.15f * std::sin(phase + 2.1f),
                                         0.85f + 0.15f * std::sin(phase + 4.2f), 1.0f};
            }
            if (f.countdown) {
                // Rounded up, so with a length of 5 s and 3.2 s played it reads 2. A late frame
                // can make it negative, which the max below turns into 0.
                const int left = static_cast<int>(std::ceil(length - played));
                char buf[96];
                // The translated text is the format string itself, so every language must keep
                // exactly one %d.
                std::snprintf(buf, sizeof buf,
                              Say("Reward in %d s", "報酬まであと %d 秒", "Recompensa en %d s", "Награда через %d с")
                                  .c_str(),
                              std::max(0, left));
                f.countdown->text = buf;
            }
            // The button is created active, but this line runs in the same tick and hides it until
            // its time. If skipAfterSeconds exceeds the video length, it does not appear at all.
            if (f.skipBtn) f.skipBtn->SetActive(played >= b.skipAfterSeconds);
            if (played >= length) {
                // Set before onWatched and before the close check, so the reward comes first and
                // onClosed later receives true. Playback code does not run again for this advert.
                f.watched = true;
                if (f.progress) f.progress->SetValue(1.0f);
                if (f.countdown)
                    f.countdown->text =
                        Say("Reward earned!", "報酬を獲得しました！", "¡Recompensa obtenida!", "Награда получена!");
                if (f.skipBtn) f.skipBtn->SetActive(false);
                if (f.closeBtn) f.closeBtn->SetActive(true);
                Log(f.network, f.kind, "watched " + f.id);
                if (f.onWatched) f.onWatched();
                if (!full_) return;
            }
        }
        if (full_->closeRequested || full_->skipRequested) {
            // The advert is moved out and the place emptied before onClosed is called. A handler
            // can then show the next advert from there; with the place still taken, ShowFullScreen
            // would refuse it.
            FullScreen done = std::move(*full_);
            full_.reset();
            if (GameObject* root = done.root.Get()) engine_.Destroy(root);
            Log(done.network, done.kind, std::string(done.watched ? "closed " : done.skipRequested ? "skipped " : "closed ") + done.id);
            if (done.onClosed) done.onClosed(done.watched);
        }
    }

    GameObject& Node(GameObject& parent, const std::string& name) {
        return engine_.CreateGameObject(name, &parent.transform());
    }

    Label& Text(GameObject& parent, const std::string& name, const std::string& text, const RectLayout& rect,
                int size, Color color) {
        auto& l = Node(parent, name).AddComponent<Label>();
        l.text = text;
        l.rect = rect;
        l.fontSize = size;
        l.color = color;
        l.interactable = false;
        return l;
    }

    // The root is kept across scene loads, so a banner or full-screen advert survives a scene
    // change and has to be destroyed by the hub.
    GameObject& OverlayRoot(const std::string& name, int order) {
        GameObject& root = engine_.CreateGameObject(name);
        engine_.Scenes().DontDestroyOnLoad(root);
        root.AddComponent<UiOverlay>().order = order;
        return root;
    }

    GameObject& BuildBanner(LocalAdNetworkId n, const std::string& id) {
        GameObject& root = OverlayRoot(std::string("adBanner_") + NetworkName(n), 100);
        auto& card = root.AddComponent<Image>();
        // Anchors run from 0 at the left and top to 1 at the right and bottom, so this is the
        // top-right corner with no margin. Both networks use the same spot and differ in colour
        // and number.
        card.rect = RectLayout::At({1.0f, 0.0f}, {kBannerCanvasWidth, kBannerCanvasHeight}, {0, 0});
        card.color = n == LocalAdNetworkId::Primary ? Color{0.16f, 0.35f, 0.62f, 0.96f} : Color{0.42f, 0.22f, 0.55f, 0.96f};
        card.cornerRadius = 8;
        auto& pic = Node(root, "adBannerPicture").AddComponent<Image>();
        pic.rect = RectLayout::At({0.0f, 0.5f}, {88, 50}, {6, 0});
        pic.sprite = AdPicture();
        pic.cornerRadius = 6;
        pic.blocksPointer = false;
        auto& badge = Node(root, "adBadge").AddComponent<Image>();
        badge.rect = RectLayout::At({1.0f, 0.0f}, {44, 22}, {-4, 4});
        badge.color = kAdBadge;
        badge.cornerRadius = 4;
        badge.blocksPointer = false;
        Text(badge.gameObject(), "adBadgeTxt", "AD", RectLayout::Fill(), 16, kAdInk).bold = true;
        // The texts start at 104: the picture's offset of 6 plus its width of 88 makes 94, and 10
        // more is the gap.
        Label& title = Text(root, "adBannerTxt",
                            Say("Test advert", "テスト広告", "Anuncio de prueba", "Тестовая реклама") + " · " +
                                (n == LocalAdNetworkId::Primary ? "1" : "2"),
                            RectLayout::At({0.0f, 0.0f}, {250, 32}, {104, 4}), 22, ui_colors::kWhite);
        title.alignment = {0.0f, 0.5f};
        title.bold = true;
        title.wrap = TextWrap::Overflow;
        Label& unit = Text(root, "adBannerId", id, RectLayout::At({0.0f, 1.0f}, {286, 24}, {104, -4}), 13,
                           Color{1.0f, 1.0f, 1.0f, 0.7f});
        unit.alignment = {0.0f, 0.5f};
        unit.wrap = TextWrap::Overflow;
        Log(n, Kind::Banner, "shown " + id);
        return root;
    }

    // Builds the UI and fills the pointers in f that TickFullScreen works with, so f must be the
    // stored advert and not a copy.
    void BuildFullScreen(FullScreen& f) {
        GameObject& root = OverlayRoot("adFullScreen", 200);
        f.root = &root;
        auto& back = root.AddComponent<Image>();
        back.rect = RectLayout::Fill();
        back.color = kAdDark;
        back.interactable = false;  // takes every touch: nothing reaches the game under it
        const bool video = f.kind == Kind::Rewarded;

        GameObject& card = Node(root, "adCard");
        auto& cardImage = card.AddComponent<Panel>();
        // The video leaves the bottom-right corner free for its skip button.
        cardImage.rect = RectLayout::At({0.5f, 0.5f}, video ? glm::vec2(860, 544) : glm::vec2(860, 560), {0, 0});
        cardImage.color = video ? Color{0.0f, 0.0f, 0.0f, 1.0f} : ui_colors::kWhite;
        cardImage.cornerRadius = video ? 6.0f : 24.0f;

        auto& pic = Node(card, "adPicture").AddComponent<Image>();
        pic.sprite = AdPicture();
        // At 860 wide, 16:9 gives a height of about 484. The bar sits right below and takes 10,
        // which leaves 50 of the card's 544 for the row of text.
        pic.rect = video ? RectLayout::At({0.5f, 0.0f}, {860, 484}, {0, 0})
                         : RectLayout::At({0.5f, 0.0f}, {800, 400}, {0, 30});
        pic.cornerRadius = video ? 0.0f : 16.0f;
        pic.blocksPointer = false;
        f.picture = &pic;

        const std::string name = Say("Test advert", "テスト広告", "Anuncio de prueba", "Тестовая реклама");
        Label& title = Text(pic.gameObject(), "adTitle", name, RectLayout::At({0.5f, 1.0f}, {760, 70}, {0, -30}),
                            48, ui_colors::kWhite);
        title.bold = true;
        title.outlineColor = Color{0.0f, 0.0f, 0.0f, 0.6f};
        title.outlineOffset = {2.0f, -2.0f};
        auto& badge = Node(card, "adBadge").AddComponent<Image>();
        badge.rect = RectLayout::At({0.0f, 0.0f}, {64, 30}, video ? glm::vec2(14, 14) : glm::vec2(44, 44));
        badge.color = kAdBadge;
        badge.cornerRadius = 5;
        badge.blocksPointer = false;
        Text(badge.gameObject(), "adBadgeTxt", "AD", RectLayout::Fill(), 20, kAdInk).bold = true;

        const std::string source = std::string(f.network == LocalAdNetworkId::Primary ? "1 · " : "2 · ") + f.id;
        if (video) {
            auto& bar = Node(card, "adProgress").AddComponent<Slider>();
            bar.rect = RectLayout::At({0.5f, 0.0f}, {860, 10}, {0, 484});
            bar.interactable = false;
            bar.blocksPointer = false;
            bar.fillColor = kAdBadge;
            f.progress = &bar;
            Label& left = Text(card, "adCountdown", "", RectLayout::At({0.0f, 1.0f}, {420, 44}, {20, -2}), 26,
                               ui_colors::kWhite);
            left.alignment = {0.0f, 0.5f};
            f.countdown = &left;
            Label& from = Text(card, "adSource", source, RectLayout::At({1.0f, 1.0f}, {380, 44}, {-20, -2}), 18,
                               Color{1.0f, 1.0f, 1.0f, 0.6f});
            from.alignment = {1.0f, 0.5f};
            from.wrap = TextWrap::Overflow;

            // A child of the root, not of the card, so it sits in the corner of the screen.
            auto& skip = Node(root, "adSkipBtn").AddComponent<Button>();
            skip.label = Say("Skip", "スキップ", "Omitir", "Пропустить") + " ▶▶";
            skip.rect = RectLayout::At({1.0f, 1.0f}, {176, 70}, {-20, -24});
            skip.color = Color{0.0f, 0.0f, 0.0f, 0.7f};
            skip.fontSize = 24;
            // Looks the advert up through full_ when pressed instead of capturing f, and leaves
            // the teardown to the next tick.
            skip.onClick = [this] {
                if (full_) full_->skipRequested = true;
            };
            f.skipBtn = &skip.gameObject();
        } else {
            Label& from = Text(card, "adSource", source, RectLayout::At({0.5f, 1.0f}, {780, 40}, {0, -40}), 20,
                               Color{0.4f, 0.4f, 0.45f, 1.0f});
            from.wrap = TextWrap::Overflow;
        }
        auto& close = Node(root, "adCloseBtn").AddComponent<Button>();
        close.label = "✕";
        close.rect = RectLayout::At({1.0f, 0.0f}, {84, 84}, {-28, 28});
        close.color = Color{0.2f, 0.2f, 0.24f, 0.92f};
        close.cornerRadius = 42;
        close.onClick = [this] {
            if (full_) full_->closeRequested = true;
        };
        f.closeBtn = &close.gameObject();
        if (video) f.closeBtn->SetActive(false);  // a video closes once watched, or is skipped
    }

    std::list<Load> loads_;
    std::list<Timer> timers_;
    // Filled by ShowFullScreen and emptied by TickFullScreen when the advert closes. This single
    // place is what stops the two networks from covering the screen together.
    std::optional<FullScreen> full_;
    WeakRef<GameObject> banners_[2];
};

// --- the first network ---

void LocalPrimary::Initialize(std::function<void()> onInitialized) {
    // The delay is read now, so changing initSeconds later does not move an initialization already
    // under way.
    const LocalAdBehaviour& b = ads_.Behaviour(LocalAdNetworkId::Primary);
    EventLog::Record("ad", "primary initialize");
    // The first network reports its adapters' state even when one failed: the game goes on either way.
    ads_.Later(ads_.Now() + b.initSeconds, [cb = std::move(onInitialized)] {
        if (cb) cb();
    });
}

void LocalPrimary::SetTestDevices(std::vector<std::string> deviceIds) {
    for (auto& id : deviceIds) EventLog::Record("ad", "primary test device " + id);
}

LocalBanner::~LocalBanner() {
    // The slot's closures hold a bare this, so the load is cancelled here and cannot call back
    // into a destroyed banner.
    if (slot_) slot_->loading = false;
    // Takes down the primary network's banner place, whichever banner object put it up.
    ads_.SetBannerVisible(LocalAdNetworkId::Primary, false, unit_);
}

void LocalBanner::LoadAd() {
    // A new slot replaces the old one, so an earlier load still waiting ends without a callback.
    // IsLoaded() is false until the new load succeeds, while a banner already on screen stays
    // there.
    slot_ = std::make_shared<Slot>();
    slot_->kind = Kind::Banner;
    slot_->id = unit_;
    slot_->onLoaded = [this] {
        // A loaded banner shows itself without a call to Show(), unless Hide() came last.
        ads_.SetBannerVisible(LocalAdNetworkId::Primary, !hidden_, unit_);
        // The handler is copied before the call, so it may replace itself or destroy this banner
        // while it runs.
        if (auto cb = OnBannerAdLoaded) cb();
    };
    slot_->onFailed = [this](const std::string& e) {
        if (auto cb = OnBannerAdLoadFailed) cb(e);
    };
    ads_.RequestLoad(LocalAdNetworkId::Primary, slot_);
}

void LocalBanner::Show() {
    // Before the load has finished this is the whole effect: the banner then appears when it
    // loads.
    hidden_ = false;
    if (IsLoaded()) ads_.SetBannerVisible(LocalAdNetworkId::Primary, true, unit_);
}

void LocalBanner::Hide() {
    hidden_ = true;
    ads_.SetBannerVisible(LocalAdNetworkId::Primary, false, unit_);
}

void LocalInterstitial::LoadAd() {
    // Loading again gives up an advert that was loaded but not shown.
    slot_ = std::make_shared<Slot>();
    slot_->kind = Kind::Interstitial;
    slot_->id = unit_;
    slot_->onLoaded = [this] {
        if (auto cb = OnAdLoaded) cb();
    };
    slot_->onFailed = [this](const std::string& e) {
        if (auto cb = OnAdFailedToLoad) cb(e);
    };
    ads_.RequestLoad(LocalAdNetworkId::Primary, slot_);
}

// The callbacks of a show outlive nothing: an ad object dropped while up calls no more.
template <class Ad>
FullScreen PrimaryShow(Ad& ad, Kind kind, const std::string& unit, const std::shared_ptr<bool>& alive) {
    FullScreen f;
    f.network = LocalAdNetworkId::Primary;
    f.kind = kind;
    f.id = unit;
    // Weak on purpose: a strong copy would keep the token alive for as long as the show lasts, and
    // the test for a dropped ad object would never succeed.
    std::weak_ptr<bool> life = alive;
    f.onOpening = [&ad, life] {
        if (life.expired()) return;
        if (auto cb = ad.OnAdOpening) cb();
    };
    // The watched flag is ignored, because a reward on this network is reported through onWatched.
    f.onClosed = [&ad, life](bool) {
        if (life.expired()) return;
        if (auto cb = ad.OnAdClosed) cb();
    };
    return f;
}

void LocalInterstitial::Show() {
    if (!IsLoaded()) return;
    // A show that fails by setting is logged without telling the ad object's handlers, and the
    // advert stays loaded.
    if (ads_.Behaviour(LocalAdNetworkId::Primary).showFails) {
        Log(LocalAdNetworkId::Primary, Kind::Interstitial, "failed to show " + unit_);
        return;
    }
    // The advert is spent if the show was accepted. When another one is already up it stays loaded
    // and can be shown later.
    if (ads_.ShowFullScreen(PrimaryShow(*this, Kind::Interstitial, unit_, alive_))) slot_->loaded = false;
}

void LocalRewarded::LoadAd() {
    slot_ = std::make_shared<Slot>();
    slot_->kind = Kind::Rewarded;
    slot_->id = unit_;
    slot_->onLoaded = [this] {
        if (auto cb = OnAdLoaded) cb();
    };
    slot_->onFailed = [this](const std::string& e) {
        if (auto cb = OnAdFailedToLoad) cb(e);
    };
    ads_.RequestLoad(LocalAdNetworkId::Primary, slot_);
}

void LocalRewarded::Show() {
    if (!IsLoaded()) return;
    if (ads_.Behaviour(LocalAdNetworkId::Primary).showFails) {
        Log(LocalAdNetworkId::Primary, Kind::Rewarded, "failed to show " + unit_);
        return;
    }
    FullScreen f = PrimaryShow(*this, Kind::Rewarded, unit_, alive_);
    std::weak_ptr<bool> life = alive_;
    // Runs when the video reaches its end, while the advert is still up, so the reward event comes
    // before OnAdClosed. A skipped video does not get here.
    f.onWatched = [this, life] {
        if (life.expired()) return;
        if (auto cb = OnUserEarnedReward) cb(Reward{"coins", 1});
    };
    if (ads_.ShowFullScreen(std::move(f))) slot_->loaded = false;
}

// --- the second network ---

void LocalSecondary::Initialize(const std::string& gameId, bool testMode, InitializationListener listener) {
    const LocalAdBehaviour& b = ads_.Behaviour(LocalAdNetworkId::Secondary);
    EventLog::Record("ad", "secondary initialize " + gameId + (testMode ? " test" : ""));
    // The outcome is fixed at the call, and an empty game id fails whatever the settings say.
    const bool fails = b.initFails || gameId.empty();
    ads_.Later(ads_.Now() + b.initSeconds, [this, fails, l = std::move(listener)] {
        if (fails) {
            EventLog::Record("ad", "secondary initialization failed");
            if (l.failed) l.failed("initialization failed");
            return;
        }
        // Set before the listener hears of it, so that a Load made from complete is accepted.
        initialized_ = true;
        EventLog::Record("ad", "secondary initialized");
        if (l.complete) l.complete();
    });
}

Kind LocalSecondary::KindOf(const std::string& placementId) const {
    // A non-empty list alone decides: placements not on it are interstitials, whatever their
    // names.
    const auto& list = ads_.Behaviour(LocalAdNetworkId::Secondary).rewardedPlacements;
    if (!list.empty())
        return std::find(list.begin(), list.end(), placementId) != list.end() ? Kind::Rewarded : Kind::Interstitial;
    // Leaving out the first letter matches both "Rewarded_1" and "rewardedVideo". An id in
    // capitals such as "REWARDED" does not match and counts as an interstitial.
    return placementId.find("ewarded") != std::string::npos ? Kind::Rewarded : Kind::Interstitial;
}

void LocalSecondary::Load(const std::string& placementId, LoadListener listener) {
    if (!initialized_) {
        // The failure is reported from the next tick, so the listener is not called while Load is
        // still running.
        ads_.Later(ads_.Now(), [placementId, l = std::move(listener)] {
            if (l.failed) l.failed(placementId, "not initialized");
        });
        return;
    }
    auto slot = std::make_shared<Slot>();
    slot->kind = KindOf(placementId);
    slot->id = placementId;
    // Captures the id and the callback by value and not this, so the closure depends on nothing
    // outside its slot.
    slot->onLoaded = [placementId, cb = listener.loaded] {
        if (cb) cb(placementId);
    };
    slot->onFailed = [placementId, cb = listener.failed](const std::string& e) {
        if (cb) cb(placementId, e);
    };
    // A second Load of the same placement cancels the first, whose listener then hears nothing
    // more.
    if (auto it = placements_.find(placementId); it != placements_.end()) it->second->loading = false;
    placements_[placementId] = slot;
    ads_.RequestLoad(LocalAdNetworkId::Secondary, slot);
}

void LocalSecondary::Show(const std::string& placementId, ShowListener listener) {
    auto it = placements_.find(placementId);
    const bool ready = it != placements_.end() && it->second->loaded;
    const bool fails = ads_.Behaviour(LocalAdNetworkId::Secondary).showFails;
    if (!ready || fails || ads_.Covering()) {
        // The first reason that applies is given: an advert that is not loaded reports "not ready"
        // even when showFails is set or another advert is up.
        const std::string why = !ready ? "not ready" : fails ? "show failed" : "another advert is up";
        // The iterator may be at the end when not ready, so it is read just in the ready case;
        // otherwise the log says interstitial.
        Log(LocalAdNetworkId::Secondary, ready ? it->second->kind : Kind::Interstitial, "failed to show " + placementId);
        ads_.Later(ads_.Now(), [placementId, why, cb = listener.failure] {
            if (cb) cb(placementId, why);
        });
        return;
    }
    it->second->loaded = false;
    FullScreen f;
    f.network = LocalAdNetworkId::Secondary;
    f.kind = it->second->kind;
    f.id = placementId;
    f.onOpening = [placementId, cb = listener.start] {
        if (cb) cb(placementId);
    };
    // Skipped is for a rewarded video closed before its end. An interstitial counts as Completed,
    // although its watched flag is false.
    f.onClosed = [placementId, cb = listener.complete, kind = f.kind](bool watched) {
        const auto state =
            kind == Kind::Rewarded && !watched ? ShowCompletionState::Skipped : ShowCompletionState::Completed;
        if (cb) cb(placementId, state);
    };
    // The result can be ignored, since Covering() was checked above and nothing in between puts an
    // advert up.
    ads_.ShowFullScreen(std::move(f));
}

void LocalSecondary::BannerLoad(const std::string& placementId, BannerLoadListener listener) {
    if (banner_) banner_->loading = false;
    banner_ = std::make_shared<Slot>();
    banner_->kind = Kind::Banner;
    banner_->id = placementId;
    banner_->onLoaded = [cb = listener.loaded] {
        if (cb) cb();
    };
    banner_->onFailed = [cb = listener.error](const std::string& e) {
        if (cb) cb(e);
    };
    ads_.RequestLoad(LocalAdNetworkId::Secondary, banner_);
}

void LocalSecondary::BannerShow(const std::string& placementId, BannerShowListener listener) {
    // Without a loaded banner the call does nothing, and the listener is neither kept nor told.
    if (!banner_ || !banner_->loaded) return;
    bannerListener_ = std::move(listener);
    ads_.SetBannerVisible(LocalAdNetworkId::Secondary, true, placementId);
    // The shown event waits for the next tick and checks again, so a banner hidden in the meantime
    // does not report that it was shown.
    ads_.Later(ads_.Now(), [this] {
        if (ads_.BannerVisible(LocalAdNetworkId::Secondary) && bannerListener_.shown) bannerListener_.shown();
    });
}

void LocalSecondary::BannerHide() {
    // With no banner up there is no hidden event. Otherwise it is called directly, after the
    // banner has gone, unlike the shown event.
    if (!ads_.BannerVisible(LocalAdNetworkId::Secondary)) return;
    ads_.SetBannerVisible(LocalAdNetworkId::Secondary, false, "");
    Log(LocalAdNetworkId::Secondary, Kind::Banner, "hidden");
    if (bannerListener_.hidden) bannerListener_.hidden();
}

LocalAds& Hub(Engine& engine) { return engine.Service<LocalAds>(); }

bool ApplyKind(LocalAdKindBehaviour& k, const nlohmann::json& j, const std::string& name, std::string* error) {
    // The comma expression writes the message when there is a place for it and then yields false;
    // the other early returns here use the same form.
    if (!j.is_object()) return (error ? *error = name + " takes an object" : std::string()), false;
    // Changes gather in a copy, so one bad key leaves k as it was: {"fails": true, "loadSeconds":
    // -1} sets neither.
    LocalAdKindBehaviour out = k;
    for (auto& [key, v] : j.items()) {
        if (key == "available" && v.is_boolean()) out.available = v.get<bool>();
        else if (key == "fails" && v.is_boolean()) out.fails = v.get<bool>();
        else if (key == "loadSeconds" && v.is_number() && v.get<double>() >= 0) out.loadSeconds = v.get<double>();
        else return (error ? *error = "unknown or bad " + name + "." + key : std::string()), false;
    }
    k = out;
    return true;
}

}  // namespace

PrimaryAdNetwork& PrimaryNetwork(Engine& engine) { return Hub(engine).primary_; }
SecondaryAdNetwork& SecondaryNetwork(Engine& engine) { return Hub(engine).secondary_; }

bool AdCoversScreen(Engine& engine) {
    auto* hub = engine.FindService<LocalAds>();
    // With no hub in this engine the answer is false.
    return hub && hub->Covering();
}

bool BannerShowing(Engine& engine) {
    auto* hub = engine.FindService<LocalAds>();
    return hub && (hub->BannerVisible(LocalAdNetworkId::Primary) || hub->BannerVisible(LocalAdNetworkId::Secondary));
}

// This is the live object. Changing loadSeconds through it affects later requests, while
// ConfigureLocalAds also re-times the loads already waiting.
LocalAdBehaviour& LocalAdBehaviourOf(Engine& engine, LocalAdNetworkId network) { return Hub(engine).Behaviour(network); }

bool ApplyLocalAdBehaviour(LocalAdBehaviour& behaviour, const nlohmann::json& change, std::string* error) {
    if (!change.is_object()) return (error ? *error = "ad behaviour takes an object" : std::string()), false;
    // As in ApplyKind, the copy is written back when every key has passed, so a refused change has
    // no partial effect.
    LocalAdBehaviour out = behaviour;
    for (auto& [key, v] : change.items()) {
        // Takes any number that is not negative; on refusal the field keeps its value and the
        // message is set at the end of the loop.
        auto seconds = [&](double& field) {
            if (!v.is_number() || v.get<double>() < 0) return false;
            field = v.get<double>();
            return true;
        };
        bool ok = true;
        if (key == "initSeconds") ok = seconds(out.initSeconds);
        else if (key == "videoSeconds") ok = seconds(out.videoSeconds);
        else if (key == "skipAfterSeconds") ok = seconds(out.skipAfterSeconds);
        else if (key == "initFails" && v.is_boolean()) out.initFails = v.get<bool>();
        else if (key == "showFails" && v.is_boolean()) out.showFails = v.get<bool>();
        else if (key == "banner") ok = ApplyKind(out.banner, v, key, error);
        else if (key == "interstitial") ok = ApplyKind(out.interstitial, v, key, error);
        else if (key == "rewarded") ok = ApplyKind(out.rewarded, v, key, error);
        else if (key == "rewardedPlacements" && v.is_array()) {
            // The new list replaces the old one. An empty array brings back the choice by
            // placement name in KindOf.
            out.rewardedPlacements.clear();
            for (auto& p : v) {
                if (!p.is_string()) return (error ? *error = "rewardedPlacements takes strings" : std::string()), false;
                out.rewardedPlacements.push_back(p.get<std::string>());
            }
        } else {
            // Also reached by a known key with the wrong type, such as "initFails": 1.
            ok = false;
            if (error && error->empty()) *error = "unknown or bad ad setting \"" + key + "\"";
        }
        if (!ok) {
            // Written when no message exists yet, so the more exact one from ApplyKind survives.
            // The caller's string should be empty on entry, or this text is not stored.
            if (error && error->empty()) *error = "bad value for \"" + key + "\"";
            return false;
        }
    }
    behaviour = out;
    return true;
}

bool ConfigureLocalAds(Engine& engine, const nlohmann::json& change, std::string* error) {
    if (!change.is_object()) return (error ? *error = "ads takes an object" : std::string()), false;
    LocalAds& hub = Hub(engine);
    // Both networks are worked out on copies and stored after both have passed, so an error in one
    // leaves the other unchanged too.
    LocalAdBehaviour next[2] = {hub.behaviour_[0], hub.behaviour_[1]};
    // Top-level keys other than the two network names apply to both networks. An unknown key lands
    // here as well and is refused by ApplyLocalAdBehaviour.
    nlohmann::json both = nlohmann::json::object();
    for (auto& [key, v] : change.items()) {
        if (key == "primary" || key == "secondary") continue;
        both[key] = v;
    }
    for (int n = 0; n < 2; ++n) {
        // Shared settings go first so that a network's own can override them: {"videoSeconds": 5,
        // "secondary": {"videoSeconds": 2}} gives 5 to the primary and 2 to the secondary.
        if (!both.empty() && !ApplyLocalAdBehaviour(next[n], both, error)) return false;
        const char* name = n == 0 ? "primary" : "secondary";
        if (change.contains(name) && !ApplyLocalAdBehaviour(next[n], change[name], error)) return false;
    }
    for (int n = 0; n < 2; ++n) {
        const auto id = static_cast<LocalAdNetworkId>(n);
        // The old values are needed for the comparison below, and the new ones must be stored
        // before Retime, which reads the live settings.
        LocalAdBehaviour before = hub.behaviour_[n];
        hub.behaviour_[n] = next[n];
        for (Kind k : {Kind::Banner, Kind::Interstitial, Kind::Rewarded}) {
            const LocalAdKindBehaviour& was = LocalAds::KindBehaviour(before, k);
            const LocalAdKindBehaviour& now = LocalAds::KindBehaviour(next[n], k);
            // A kind that becomes available starts its wait afresh: a load due at 12 s, held back
            // until 20 s with a wait of 2, ends at 22 s and not at once. Other changes leave due
            // times alone.
            if (now.loadSeconds != was.loadSeconds || (now.available && !was.available)) hub.Retime(id, k);
        }
    }
    return true;
}

}  // namespace purr::platform
