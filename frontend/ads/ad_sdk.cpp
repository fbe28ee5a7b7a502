/*
 * Runs the shared half of the advertising calls: it looks up the handle in m_units, writes the
 * trace line, updates the loaded flag and hands over to an on... hook. Interstitial and rewarded
 * calls share load, ready and show, while banners have their own show and hide. Results travel the
 * other way: hooks use fill, failToLoad, finishShow or post to queue events, and takeEvents
 * empties that queue. A full-screen unit must be created, loaded and filled before show reaches
 * its hook.
 */
#include "frontend/ads/ad_sdk.h"

#include "engine/core/world.h"

namespace frontend::ads {

const char* kindName(AdKind k) {
    switch (k) {
    case AdKind::Sdk:
        return "sdk";
    case AdKind::Banner:
        return "banner";
    case AdKind::Interstitial:
        return "interstitial";
    case AdKind::Rewarded:
        return "rewarded";
    }
    return "?";
}

const char* eventName(AdEventType t) {
    switch (t) {
    case AdEventType::Initialized:
        return "initialized";
    case AdEventType::Loaded:
        return "loaded";
    case AdEventType::FailedToLoad:
        return "failed";
    case AdEventType::Opened:
        return "opened";
    case AdEventType::FailedToShow:
        return "show-failed";
    case AdEventType::Closed:
        return "closed";
    case AdEventType::LeftApplication:
        return "left";
    case AdEventType::Rewarded:
        return "rewarded";
    }
    return "?";
}

void AdSdk::trace(const std::string& text) const {
    // Before attach there is no world, and the line is dropped.
    if (m_world) m_world->trace().write("ad", text);
}

void AdSdk::initialize(bool consent) {
    trace(std::string("initialize consent=") + (consent ? "1" : "0"));
    onInitialize(consent);
}

void AdSdk::setPauseInBackground(bool on) { trace(std::string("pause-in-background ") + (on ? "on" : "off")); }

AdRequest AdSdk::buildRequest(const std::string& keyword, bool nonPersonalised) {
    AdRequest r;
    r.keyword = keyword;
    if (nonPersonalised) r.extras.emplace("npa", "1");  // a fresh request: nothing to replace
    r.childDirected = true;
    std::string line = "request keyword=" + keyword;
    // Extras follow in key order: keyword "a" with npa set gives "request keyword=a npa=1
    // child=1".
    for (auto& [k, v] : r.extras) line += " " + k + "=" + v;
    trace(line + " child=1");
    return r;
}

AdHandle AdSdk::create(AdKind kind, const std::string& unitId) {
    Unit u;
    // Counting up first makes the first handle 1, which keeps 0 free to mean none.
    u.handle = ++m_next;
    u.kind = kind;
    u.unitId = unitId;
    m_units.push_back(u);
    trace(std::string(kindName(kind)) + " create id=" + unitId);
    return u.handle;
}

// Destroyed units stay in the list but are skipped, so their handles read as unknown from then on.
// The pointer is into a vector and holds only until the next create.
AdSdk::Unit* AdSdk::unit(AdHandle h) {
    for (auto& u : m_units)
        if (u.handle == h && !u.destroyed) return &u;
    return nullptr;
}

const AdSdk::Unit* AdSdk::unit(AdHandle h) const { return const_cast<AdSdk*>(this)->unit(h); }

bool AdSdk::exists(AdHandle h) const { return unit(h) != nullptr; }

std::string AdSdk::unitOf(AdHandle h) const {
    const Unit* u = unit(h);
    return u ? u->unitId : std::string();
}

AdKind AdSdk::kindOf(AdHandle h) const {
    const Unit* u = unit(h);
    return u ? u->kind : AdKind::Sdk;
}

void AdSdk::load(AdHandle h, const AdRequest& r) {
    Unit* u = unit(h);
    if (!u) return trace("load of an unknown advertisement ignored");
    trace(std::string(kindName(u->kind)) + " load id=" + u->unitId);
    // Cleared before the hook runs, because a hook may call fill at once; clearing it afterwards
    // would wipe that result. Reloading a filled unit makes it unready until it fills again.
    u->loaded = false;
    onLoad(h, r);
}

bool AdSdk::ready(AdHandle h) const {
    const Unit* u = unit(h);
    bool yes = u && u->loaded;
    if (u) trace(std::string(kindName(u->kind)) + " ready=" + (yes ? "1" : "0"));
    return yes;
}

void AdSdk::show(AdHandle h) {
    Unit* u = unit(h);
    if (!u) return trace("show of an unknown advertisement ignored");
    trace(std::string(kindName(u->kind)) + " show");
    if (u->kind != AdKind::Banner) {
        // A full-screen advertisement shows once; the next one needs a new load.
        if (!u->loaded) {
            post({u->kind, h, AdEventType::FailedToShow, "the advertisement is not loaded"});
            return;
        }
        // Cleared before onShow, so a load filled from inside the hook would keep its flag.
        u->loaded = false;
    }
    onShow(h);
}

AdHandle AdSdk::createBanner(const std::string& unitId) { return create(AdKind::Banner, unitId); }
void AdSdk::loadBanner(AdHandle h, const AdRequest& r) { load(h, r); }
void AdSdk::showBanner(AdHandle h) {
    if (!unit(h)) return;
    trace("banner show");
    onBannerVisible(h, true);
}
void AdSdk::hideBanner(AdHandle h) {
    if (!unit(h)) return;
    trace("banner hide");
    onBannerVisible(h, false);
}
void AdSdk::destroyBanner(AdHandle h) {
    Unit* u = unit(h);
    if (!u) return;
    trace("banner destroy");
    // The hook runs while the unit still counts as existing, so an override can call kindOf;
    // marking it destroyed first would make kindOf answer Sdk.
    onDestroy(h);
    u->destroyed = true;
}

AdHandle AdSdk::createInterstitial(const std::string& unitId) { return create(AdKind::Interstitial, unitId); }
void AdSdk::loadInterstitial(AdHandle h, const AdRequest& r) { load(h, r); }
bool AdSdk::isInterstitialLoaded(AdHandle h) const { return ready(h); }
void AdSdk::showInterstitial(AdHandle h) { show(h); }
void AdSdk::destroyInterstitial(AdHandle h) {
    Unit* u = unit(h);
    if (!u) return;
    trace("interstitial destroy");
    onDestroy(h);
    u->destroyed = true;
}

AdHandle AdSdk::createRewarded(const std::string& unitId) { return create(AdKind::Rewarded, unitId); }
void AdSdk::loadRewarded(AdHandle h, const AdRequest& r) { load(h, r); }
bool AdSdk::isRewardedLoaded(AdHandle h) const { return ready(h); }
void AdSdk::showRewarded(AdHandle h) { show(h); }

void AdSdk::post(AdEvent e) {
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_queue.push_back(std::move(e));
}

void AdSdk::fill(AdHandle h) {
    if (Unit* u = unit(h)) {
        // The flag turns true at once, but the Loaded event waits for the next takeEvents, so a
        // ready check can say yes before the event arrives.
        u->loaded = true;
        post({u->kind, h, AdEventType::Loaded, {}});
    }
}

void AdSdk::failToLoad(AdHandle h, const std::string& message) {
    if (Unit* u = unit(h)) {
        u->loaded = false;
        post({u->kind, h, AdEventType::FailedToLoad, message});
    }
}

void AdSdk::finishShow(AdHandle h, bool rewardEarned) {
    AdKind k = kindOf(h);
    if (rewardEarned) post({k, h, AdEventType::Rewarded, {}});
    post({k, h, AdEventType::Closed, {}});
}

std::vector<AdEvent> AdSdk::takeEvents() {
    std::vector<AdEvent> out;
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        // The swap empties the queue and keeps the lock short: tracing runs after it is released,
        // and an event posted meanwhile waits for the next call.
        out.swap(m_queue);
    }
    for (auto& e : out) {
        std::string line = std::string(kindName(e.kind)) + " " + eventName(e.type);
        if (!e.message.empty()) line += " message=" + e.message;
        trace(line);
    }
    return out;
}

}  // namespace frontend::ads
