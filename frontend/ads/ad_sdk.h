#pragma once
// The advertising SDK as the advertising manager sees it. Every call writes one `ad` trace line.
// Events never call back into the game from inside an SDK call: stand-ins and real SDKs alike
// post them (from any thread) to a queue that the manager drains once per frame on the main
// thread, with `takeEvents`.
//
// The public calls are fixed here (trace, bookkeeping of handles and of what is loaded); a
// stand-in decides what happens through the protected `on...` hooks.

#include <mutex>
#include <string>
#include <vector>

#include "frontend/ads/ad_types.h"

namespace eng {
class World;
}

namespace frontend::ads {

class AdSdk {
public:
    AdSdk() = default;
    virtual ~AdSdk() = default;
    AdSdk(const AdSdk&) = delete;
    AdSdk& operator=(const AdSdk&) = delete;

    /// Trace lines go to this world's trace; test advertisements are built in it. The world
    /// must outlive the attachment (or be replaced by attaching another).
    void attach(eng::World& world) { m_world = &world; }
    eng::World* world() const { return m_world; }

    // --- SDK ---
    /// Starts initializing; `consent` is what the mediation adapter is told (personalised
    /// advertising allowed). Completes with an Initialized event.
    void initialize(bool consent);
    /// The option that pauses the game while the app is in the background.
    void setPauseInBackground(bool on);
    /// Builds a request; the trace shows its keyword, its "npa" extra and its child flag.
    AdRequest buildRequest(const std::string& keyword, bool nonPersonalised);

    // --- Banner: full screen width, at the top ---
    AdHandle createBanner(const std::string& unitId);
    void loadBanner(AdHandle h, const AdRequest& r);
    void showBanner(AdHandle h);
    void hideBanner(AdHandle h);
    void destroyBanner(AdHandle h);

    // --- Interstitial ---
    AdHandle createInterstitial(const std::string& unitId);
    void loadInterstitial(AdHandle h, const AdRequest& r);
    bool isInterstitialLoaded(AdHandle h) const;
    void showInterstitial(AdHandle h);
    void destroyInterstitial(AdHandle h);

    // --- Rewarded ---
    AdHandle createRewarded(const std::string& unitId);
    void loadRewarded(AdHandle h, const AdRequest& r);
    bool isRewardedLoaded(AdHandle h) const;
    void showRewarded(AdHandle h);

    /// The events posted since the last call, oldest first; each is traced as it is taken.
    /// Main thread only.
    std::vector<AdEvent> takeEvents();

    /// The unit id a handle was created for ("" for an unknown handle).
    std::string unitOf(AdHandle h) const;
    bool exists(AdHandle h) const;

protected:
    /// Thread-safe: queues an event for the next drain.
    void post(AdEvent e);
    /// Marks an advertisement ready to show and posts its Loaded event.
    void fill(AdHandle h);
    void failToLoad(AdHandle h, const std::string& message);
    /// The advertisement on screen was closed: posts Closed (after Rewarded, when earned).
    void finishShow(AdHandle h, bool rewardEarned);
    void trace(const std::string& text) const;
    AdKind kindOf(AdHandle h) const;

    // Hooks. The defaults: initialization completes, loads never fill, shows do nothing.
    virtual void onInitialize(bool /*consent*/) { post({AdKind::Sdk, 0, AdEventType::Initialized, {}}); }
    virtual void onLoad(AdHandle /*h*/, const AdRequest& /*r*/) {}
    virtual void onShow(AdHandle /*h*/) {}
    virtual void onBannerVisible(AdHandle /*h*/, bool /*visible*/) {}
    virtual void onDestroy(AdHandle /*h*/) {}

private:
    struct Unit {
        AdHandle handle = 0;
        AdKind kind = AdKind::Banner;
        std::string unitId;
        bool loaded = false;
        bool destroyed = false;
    };
    AdHandle create(AdKind kind, const std::string& unitId);
    Unit* unit(AdHandle h);
    const Unit* unit(AdHandle h) const;
    bool ready(AdHandle h) const;
    void load(AdHandle h, const AdRequest& r);
    void show(AdHandle h);

    eng::World* m_world = nullptr;
    std::vector<Unit> m_units;
    AdHandle m_next = 0;
    mutable std::mutex m_queueLock;
    std::vector<AdEvent> m_queue;
};

}  // namespace frontend::ads
