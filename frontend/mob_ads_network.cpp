/*
 * Drives the advertising SDK from a per-frame loop. Calls such as InitializeAds or a load only
 * start work in the SDK; the results come back as queued events, which Update drains and onEvent
 * sends to the handler for that kind of advertisement. The handlers set the load flags, start the
 * next load or set a retry delay that tickRetries counts down. A handle of 0 means that nothing
 * has been created yet, and a subscription flag decides whether events for the current handle are
 * still heard. Banner visibility is settled last in each frame, from what was asked for and
 * whether a panel is open.
 */
#include "frontend/mob_ads_network.h"

#include <sstream>

#include "engine/core/platform.h"
#include "engine/core/preferences.h"
#include "engine/core/world.h"
#include "frontend/ads/ad_install.h"
#include "frontend/ads/ad_sdk.h"
#include "frontend/break_reminder.h"
#include "frontend/store_link.h"

namespace frontend {

using ads::AdEvent;
using ads::AdEventType;
using ads::AdKind;

void MobAdsNetwork::operations(eng::Operations<MobAdsNetwork>& ops) {
    ops.add("InitializeAds", &MobAdsNetwork::InitializeAds)
        .add("showBanner", &MobAdsNetwork::showBanner)
        .add("HideBanner", &MobAdsNetwork::HideBanner)
        .add("ShowInterstitial", &MobAdsNetwork::ShowInterstitial)
        .add("ShowRewardedAd", &MobAdsNetwork::ShowRewardedAdFromData)
        .add("RateUs", &MobAdsNetwork::RateUs);
}

// The InterstitialIds field fills the raw text, not the vector; readInterstitialIds must split it
// before the rotation can use it.
void MobAdsNetwork::fields(eng::Fields<MobAdsNetwork>& f) {
    f.add("BannerID", &MobAdsNetwork::BannerID)
        .add("RewardedVideoId", &MobAdsNetwork::RewardedVideoId)
        .add("InterstitialIds", &MobAdsNetwork::m_interstitialIdsText)
        .add("PackageName", &MobAdsNetwork::PackageName)
        .add("StorePage", &MobAdsNetwork::StorePage)
        .add("bannerUsed", &MobAdsNetwork::bannerUsed)
        .add("intersitialUsed", &MobAdsNetwork::intersitialUsed)
        .add("rewardedAdUsed", &MobAdsNetwork::rewardedAdUsed);
}

namespace {
// Held as a World service, so each World has its own slot; Awake fills it and the destructor
// empties it.
struct KeptManager {
    MobAdsNetwork* manager = nullptr;
};
}  // namespace

MobAdsNetwork* MobAdsNetwork::kept(eng::World& world) { return world.service<KeptManager>().manager; }

MobAdsNetwork* MobAdsNetwork::keptFor(eng::World& world, std::string_view who) {
    MobAdsNetwork* manager = kept(world);
    if (!manager) shell::reportNoManager(world, who);
    return manager;
}

// A later copy that removes itself runs this too; the comparison with `this` keeps it from
// clearing the kept manager's registration.
MobAdsNetwork::~MobAdsNetwork() {
    // The kept manager ends with its World (or a test's removal): nothing may find it after.
    if (MobAdsNetwork*& manager = world().service<KeptManager>().manager; manager == this) {
        manager = nullptr;
        shell::signInInterstitials(world(), nullptr);
    }
}

ads::AdSdk& MobAdsNetwork::sdk() {
    // Without an SDK chosen by the app, the desktop test advertisements run (the default).
    if (!ads::current(world())) ads::install("test", world());
    return *ads::current(world());
}

void MobAdsNetwork::readInterstitialIds() {
    // Empty text leaves the present list alone, so the second call, from Start, does not wipe the
    // ids that Awake has read.
    if (m_interstitialIdsText.empty()) return;
    InterstitialIds.clear();
    std::stringstream in(m_interstitialIdsText);
    for (std::string id; std::getline(in, id, ',');) {
        // For a piece of blanks only, the first erase removes everything and the second works on
        // an empty string, so " a, b ,,c" gives a, b and c.
        id.erase(0, id.find_first_not_of(" \t"));
        id.erase(id.find_last_not_of(" \t") + 1);
        if (!id.empty()) InterstitialIds.push_back(id);
    }
    m_interstitialIdsText.clear();
}

// Step 1.
void MobAdsNetwork::Awake() {
    readInterstitialIds();
    // A reference into the service, so the assignment below registers this manager for the whole
    // World.
    MobAdsNetwork*& manager = world().service<KeptManager>().manager;
    if (!manager) {
        object().dontDestroyOnLoad();
        manager = this;
        shell::signInInterstitials(world(), this);
    } else if (manager != this) {
        world().destroy(object());
    }
}

// Step 2.
void MobAdsNetwork::Start() {
    readInterstitialIds();  // fields set after a run-time creation arrive after Awake
    if (MobAdsNetwork* manager = kept(world()); manager && manager->initialized) return;
    if (!PackageName.empty()) log("Package Name IS :" + PackageName);
    else world().trace().error("Enter a valid package name in inspector view!");
}

void MobAdsNetwork::Update() {
    // Events are matched against the handles of the manager that created the advertisements, so
    // another copy must not handle them.
    if (kept(world()) != this) return;
    drainEvents();
    tickRetries(deltaTime());
    keepBannerUnderPanels();
}

// The SDK draws its banner over everything the game draws; while a panel that asks something
// (or its dimmer) shows, the banner is hidden, and it comes back when the panel closes.
void MobAdsNetwork::keepBannerUnderPanels() {
    if (!bannerView) return;
    // Wanted is the game's request, showing is the last order to the SDK. When a panel opens over
    // a wanted banner the two differ once, one hide is sent, and later frames return early until
    // the panel closes.
    bool show = m_bannerWanted && world().topModal() == nullptr;
    if (show == m_bannerShowing) return;
    m_bannerShowing = show;
    if (show) sdk().showBanner(bannerView);
    else sdk().hideBanner(bannerView);
}

void MobAdsNetwork::drainEvents() {
    // Asks for the current SDK directly, because sdk() would install the test one merely by
    // looking for events.
    ads::AdSdk* installed = ads::current(world());
    if (!installed) return;
    for (const AdEvent& e : installed->takeEvents()) onEvent(e);
}

void MobAdsNetwork::tickRetries(float dt) {
    // The delay is cleared before loading, otherwise the negative rest would start a new load
    // every frame. With 0.5 seconds left and frames of 0.2, the rest goes 0.3, 0.1, -0.1 and the
    // third frame loads.
    if (m_interstitialRetry && (*m_interstitialRetry -= dt) <= 0) {
        m_interstitialRetry.reset();
        LoadInterstitial();
    }
    if (m_rewardedRetry && (*m_rewardedRetry -= dt) <= 0) {
        m_rewardedRetry.reset();
        CreateAndLoadRewardedAd();
    }
}

// Step 3.
void MobAdsNetwork::InitializeAds() {
    // This flag turns true only when the Initialized event is drained, not when this method
    // returns.
    if (initialized) return;
    bool consent = world().prefs().get(eng::settings::consent) == 1;
    sdk().initialize(consent);
}

// Step 4. A second InitializeAds before the first completion makes the SDK report twice; only
// the first report loads anything, so no second banner or interstitial is created.
void MobAdsNetwork::onInitialized() {
    if (initialized) return;
    initialized = true;
    if (intersitialUsed) LoadInterstitial(0);
    if (bannerUsed) loadBanner();
    if (rewardedAdUsed) CreateAndLoadRewardedAd();
    // The load above used index 0 without moving the counter, which starts at -1. Setting it to 0
    // makes the next rotation step choose index 1.
    interstitialCounter = 0;
    sdk().setPauseInBackground(true);
}

// Step 5.
ads::AdRequest MobAdsNetwork::CreateAdRequest() {
    // The second argument is true for any stored answer other than 1. It is read anew for each
    // request, so a changed answer counts from the next load.
    return sdk().buildRequest("game", world().prefs().get(eng::settings::consent) != 1);
}

// Step 6.
void MobAdsNetwork::loadBanner() {
    ads::AdSdk& s = sdk();
    if (bannerView) s.destroyBanner(bannerView);
    bannerView = s.createBanner(BannerID);
    m_bannerLoaded = false;
    m_bannerSubscribed = true;
    // Showing must be true before the call to keepBannerUnderPanels below: if a panel is already
    // open, that difference is what makes it send the hide.
    m_bannerWanted = m_bannerShowing = true;  // a banner shows by itself once loaded
    s.loadBanner(bannerView, CreateAdRequest());
    keepBannerUnderPanels();
}

// Step 7.
void MobAdsNetwork::showBanner() {
    // Before the Initialized event there is no banner and the call is dropped without being
    // remembered; loadBanner marks the new banner as wanted itself.
    if (!bannerView) return;
    m_bannerWanted = true;
    if (world().topModal()) return;  // it shows when the panel closes
    m_bannerShowing = true;
    sdk().showBanner(bannerView);
}

void MobAdsNetwork::HideBanner() {
    if (!bannerView) return;
    // Both flags fall together, so keepBannerUnderPanels sees no difference and does not bring the
    // banner back when a panel closes.
    m_bannerWanted = m_bannerShowing = false;
    sdk().hideBanner(bannerView);
}

// Step 8. An empty list loads nothing (and says so once), so the rotation cannot spin.
void MobAdsNetwork::LoadInterstitial(int id) {
    if (InterstitialIds.empty()) {
        if (!m_reportedNoIds) world().trace().error("No interstitial ids are set, so no interstitial is loaded");
        m_reportedNoIds = true;
        return;
    }
    if (id < 0 || id >= static_cast<int>(InterstitialIds.size())) {
        // An id out of range moves on to the rotation, which passes back an index inside the list,
        // so the two overloads do not call each other endlessly.
        LoadInterstitial();
        return;
    }
    ads::AdSdk& s = sdk();
    if (interstitial) s.destroyInterstitial(interstitial);
    interstitial = s.createInterstitial(InterstitialIds[static_cast<std::size_t>(id)]);
    // A failure or a close switched this off; each new interstitial has to be subscribed again or
    // its events are ignored.
    m_interstitialSubscribed = true;
    s.loadInterstitial(interstitial, CreateAdRequest());
}

// Step 9.
void MobAdsNetwork::LoadInterstitial() {
    if (InterstitialIds.empty()) return LoadInterstitial(0);
    ++interstitialCounter;
    // With three ids the counter goes 0, 1, 2, then 3 fails this test and it returns to 0. With
    // one id it is 0 each time.
    if (interstitialCounter >= 0 && interstitialCounter < static_cast<int>(InterstitialIds.size())) {
        LoadInterstitial(interstitialCounter);
    } else {
        interstitialCounter = 0;
        LoadInterstitial(0);
    }
}

// Step 10. A child sent to a break is not shown an advertisement on the way there.
void MobAdsNetwork::ShowInterstitial() {
    if (BreakReminder::onBreak(world())) return;
    // If none is ready the call does nothing and is not made up for later.
    if (interstitial && sdk().isInterstitialLoaded(interstitial)) sdk().showInterstitial(interstitial);
}

// Step 13.
void MobAdsNetwork::CreateAndLoadRewardedAd() {
    ads::AdSdk& s = sdk();
    // The new handle replaces the old one, so late events carrying the old handle no longer match
    // in onEvent.
    rewardedAd = s.createRewarded(RewardedVideoId);
    m_rewardedSubscribed = true;
    s.loadRewarded(rewardedAd, CreateAdRequest());
}

// Step 14.
void MobAdsNetwork::ShowRewardedAd(Callback Success, Callback Fail) {
    if (!Success || !Fail) {
        world().trace().error("ShowRewardedAd needs both a success and a failure callback; nothing is shown");
        return;
    }
    if (!rewardedAd) {
        Fail();
        return;
    }
    // Stored before showing, because the outcome arrives in a later drain: Rewarded runs
    // successAction and FailedToShow runs failAction.
    successAction = std::move(Success);
    failAction = std::move(Fail);
    if (sdk().isRewardedLoaded(rewardedAd)) {
        sdk().showRewarded(rewardedAd);
    } else {
        failAction();
        log("Rewarded ad is not ready yet");
    }
}

void MobAdsNetwork::ShowRewardedAdFromData() { ShowRewardedAd({}, {}); }

// Step 15.
void MobAdsNetwork::RemoveRewardedEvents() { m_rewardedSubscribed = false; }

// Step 19.
std::string MobAdsNetwork::storeLink() { return frontend::storeLink(world(), PackageName, StorePage); }

void MobAdsNetwork::RateUs() {
    if (std::string link = storeLink(); !link.empty()) world().platform().openLink(link);
}

// --- SDK events ---

void MobAdsNetwork::onEvent(const AdEvent& e) {
    switch (e.kind) {
    case AdKind::Sdk:
        if (e.type == AdEventType::Initialized) onInitialized();
        break;
    case AdKind::Banner:
        // Events from a banner that has since been replaced carry another handle and are dropped
        // here.
        if (m_bannerSubscribed && e.handle == bannerView) onBanner(e);
        break;
    case AdKind::Interstitial:
        if (m_interstitialSubscribed && e.handle == interstitial) onInterstitial(e);
        break;
    case AdKind::Rewarded:
        if (m_rewardedSubscribed && e.handle == rewardedAd) onRewarded(e);
        break;
    }
}

void MobAdsNetwork::onBanner(const AdEvent& e) {
    switch (e.type) {
    case AdEventType::Loaded:
        m_bannerLoaded = true;
        log("HandleAdLoaded event received");
        break;
    case AdEventType::FailedToLoad:
        m_bannerLoaded = false;
        log("HandleFailedToReceiveAd event received with message: " + e.message);
        break;
    case AdEventType::Opened:
        log("HandleAdOpened event received");
        break;
    case AdEventType::Closed:
        log("HandleAdClosed event received");
        break;
    case AdEventType::LeftApplication:
        log("HandleAdLeftApplication event received");
        break;
    default:
        break;
    }
}

// Steps 11 and 12.
void MobAdsNetwork::onInterstitial(const AdEvent& e) {
    switch (e.type) {
    case AdEventType::Loaded:
        // A successful load ends the run of failures, so a later failure does not inherit their
        // spacing.
        m_interstitialBackoff.reset();
        log("HandleInterstitialLoaded event received");
        break;
    case AdEventType::FailedToLoad:
        log("HandleInterstitialFailedToLoad event received with message: " + e.message);
        m_interstitialSubscribed = false;
        // Only the delay is set here; when it runs out, tickRetries calls LoadInterstitial, which
        // moves to the next id and subscribes again.
        m_interstitialRetry = m_interstitialBackoff.next();
        break;
    case AdEventType::Opened:
        log("HandleInterstitialOpened event received");
        break;
    case AdEventType::Closed:
        log("HandleInterstitialClosed event received");
        m_interstitialSubscribed = false;
        // After a normal close the next id is loaded at once, without a retry delay, to be ready
        // for the next ShowInterstitial.
        LoadInterstitial();
        break;
    case AdEventType::LeftApplication:
        log("HandleInterstitialLeftApplication event received");
        break;
    default:
        break;
    }
}

// Steps 16 to 18.
void MobAdsNetwork::onRewarded(const AdEvent& e) {
    switch (e.type) {
    case AdEventType::Loaded:
        m_rewardedBackoff.reset();
        log("RewardedAdLoaded event received");
        break;
    case AdEventType::FailedToLoad:
        RemoveRewardedEvents();
        m_rewardedRetry = m_rewardedBackoff.next();
        log("RewardedAdFailedToLoad event received with message: " + e.message);
        break;
    case AdEventType::Opened:
        log("RewardedAdOpening event received");
        break;
    case AdEventType::FailedToShow:
        RemoveRewardedEvents();
        // The caller hears of the failure before the replacement is requested; the stored callback
        // stays until the next ShowRewardedAd overwrites it.
        if (failAction) failAction();
        CreateAndLoadRewardedAd();
        log("RewardedAdFailedToShow event received with message: " + e.message);
        break;
    case AdEventType::Rewarded:
        // The reward neither unsubscribes nor reloads, so the Closed event of the same
        // advertisement is still heard and does both.
        if (successAction) successAction();
        break;
    case AdEventType::Closed:
        RemoveRewardedEvents();
        CreateAndLoadRewardedAd();
        log("RewardedAdClosed event received");
        break;
    default:
        break;
    }
}

}  // namespace frontend
