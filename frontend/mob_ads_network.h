#pragma once
// The advertising manager: wraps the advertising SDK (frontend/ads) for the rest of the game.
// One manager lives as long as its World: the first one that wakes is kept across scene loads
// and becomes the World's `kept` manager and the provider of shell::Interstitials for the scene
// scripts; later copies (the title scene loaded again) remove themselves.
//
// SDK events arrive through the SDK's queue, which the manager drains at the start of its
// every-frame hook, so no handler ever runs inside an SDK call. A failed load is retried with
// the next interstitial id (or the same rewarded id), spaced out by RetryBackoff.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "frontend/ads/ad_types.h"
#include "frontend/retry_backoff.h"
#include "shell/services/interstitial.h"

namespace frontend {

namespace ads {
class AdSdk;
}

class MobAdsNetwork : public eng::Script<MobAdsNetwork>, public shell::Interstitials {
public:
    using Callback = std::function<void()>;

    // Settings from the scene data.
    std::string BannerID = "ca-app-pub-3940256099942544/6300978111";  // the SDK's test banner
    std::string RewardedVideoId = "ca-app-pub-3940256099942544/5224354917";  // the SDK's test rewarded
    /// In rotation order. Scene data gives them as one text, separated by commas.
    std::vector<std::string> InterstitialIds;
    std::string PackageName;
    /// The game's https page in the store, where the device has no store app (a browser).
    std::string StorePage;
    bool bannerUsed = true;
    bool intersitialUsed = true;
    bool rewardedAdUsed = true;

    // Run-time state.
    bool initialized = false;
    int interstitialCounter = -1;
    Callback successAction;
    Callback failAction;

    // The SDK's objects of the kept manager.
    ads::AdHandle bannerView = 0;
    ads::AdHandle interstitial = 0;
    ads::AdHandle rewardedAd = 0;

    static void operations(eng::Operations<MobAdsNetwork>& ops);
    static void fields(eng::Fields<MobAdsNetwork>& f);
    ~MobAdsNetwork() override;

    /// For a step of a later scene: the manager the title screen kept. None when the run
    /// started in a later scene (the --scene option); then shell::reportNoManager(world, who).
    static MobAdsNetwork* keptFor(eng::World& world, std::string_view who);
    /// The manager kept in `world`, or nullptr; writes nothing.
    static MobAdsNetwork* kept(eng::World& world);

    // shell::Interstitials
    void showInterstitial() override { ShowInterstitial(); }
    void openStorePage() override { RateUs(); }
    bool hasStorePage() override { return !storeLink().empty(); }
    /// The link RateUs opens; "" when there is none for this device.
    std::string storeLink();

    void Awake() override;
    void Start() override;
    void Update() override;

    void InitializeAds();
    void showBanner();
    void HideBanner();
    /// True while the banner has loaded and is not hidden: it covers the top of the screen.
    bool bannerUp() const { return m_bannerLoaded && m_bannerShowing; }
    void ShowInterstitial();
    void ShowRewardedAd(Callback Success, Callback Fail);
    void RateUs();

    ads::AdRequest CreateAdRequest();
    void loadBanner();
    void LoadInterstitial(int id);
    void LoadInterstitial();
    void CreateAndLoadRewardedAd();
    void RemoveRewardedEvents();

    /// Runs the SDK events queued since the last frame (the every-frame hook does this).
    void drainEvents();

private:
    ads::AdSdk& sdk();
    void readInterstitialIds();
    void ShowRewardedAdFromData();
    void onEvent(const ads::AdEvent& e);
    void onInitialized();
    void onBanner(const ads::AdEvent& e);
    void onInterstitial(const ads::AdEvent& e);
    void onRewarded(const ads::AdEvent& e);
    void tickRetries(float dt);
    void keepBannerUnderPanels();

    std::string m_interstitialIdsText;
    bool m_interstitialSubscribed = false, m_rewardedSubscribed = false, m_bannerSubscribed = false;
    bool m_bannerLoaded = false;
    bool m_reportedNoIds = false;
    bool m_bannerWanted = false;  ///< shown unless a panel covers the screen
    bool m_bannerShowing = false;  ///< what the SDK was last told
    RetryBackoff m_interstitialBackoff, m_rewardedBackoff;
    std::optional<float> m_interstitialRetry, m_rewardedRetry;  // seconds until the retry
};

}  // namespace frontend
