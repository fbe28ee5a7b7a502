#include "frontend/ads/test_ad_sdk.h"

#include "engine/core/button.h"
#include "engine/core/components.h"
#include "engine/core/platform.h"
#include "engine/core/world.h"
#include "frontend/ads/test_ad_overlay.h"

namespace frontend::ads {

namespace {

constexpr float kViewWidth = 11.38f, kViewHalfHeight = 3.2f;
/// The close button's spoken instruction (tools/sounds/lines.txt).
constexpr const char* kCloseLine = "Tap the cross to go back!";
const eng::Color kInk{0.18f, 0.165f, 0.14f, 1}, kPaper{0.96f, 0.95f, 0.92f, 1};

eng::Object& panel(eng::World& w, eng::Object& parent, const std::string& name, const std::string& image, eng::Vec2 at,
                   eng::Vec2 size, int order, bool blocksTouches) {
    eng::Object& o = w.create(name, &parent);
    o.setLocalPosition({at.x, at.y, 0});
    auto& s = o.add<eng::Sprite>();
    s.image = image;
    s.size = size;
    s.sortingOrder = order;
    if (blocksTouches) o.add<eng::Collider>().size = {size.x, size.y, 1};
    return o;
}

eng::Object& label(eng::World& w, eng::Object& parent, const std::string& name, const std::string& text, eng::Vec2 at,
                   float size, int order, float wrap = 0, bool bold = false, const eng::Color& color = kInk) {
    eng::Object& o = w.create(name, &parent);
    o.setLocalPosition({at.x, at.y, 0});
    auto& t = o.add<eng::Text>();
    t.text = text;
    t.size = size;
    t.sortingOrder = order;
    t.wrap = wrap;
    t.bold = bold;
    t.color = color;
    return o;
}

}  // namespace

// Null when nothing was built for the handle, when there is no world, or when the world no longer
// finds the stored id.
eng::Object* TestAdSdk::objectOf(AdHandle h) const {
    auto it = m_objects.find(h);
    return it == m_objects.end() || !world() ? nullptr : world()->get(it->second);
}

// Like a real SDK, nothing loads without a network: the load fails through the same event a
// real failure sends, so the manager's retries run and nothing shows.
void TestAdSdk::onLoad(AdHandle h, const AdRequest&) {
    // Remembered separately because an interstitial can be destroyed while still on screen, after
    // which `kindOf` no longer knows it but `closeFullScreen` still needs its kind.
    m_kinds[h] = kindOf(h);
    if (world() && !world()->platform().networkReachable()) {
        failToLoad(h, "Network error: the network is not reachable");
        return;
    }
    fill(h);
    // A banner appears by itself once it has loaded, as the real one does.
    if (kindOf(h) == AdKind::Banner && world()) {
        // A repeated load reuses the strip that is already there instead of stacking a second one.
        if (!objectOf(h)) buildBanner(h);
        onBannerVisible(h, true);
    }
}

eng::Object& TestAdSdk::buildBanner(AdHandle h) {
    eng::World& w = *world();
    eng::Object& root = w.create("TestAdBanner");
    root.dontDestroyOnLoad();
    auto& overlay = root.addBehaviour<TestAdOverlay>();
    overlay.handle = h;
    overlay.offset = {0, -kBannerHeight / 2};
    overlay.atWindowTop = true;
    overlay.follow();
    // Above the view on a tall screen: drawn wherever the window shows it.
    panel(w, root, "TestAdBannerStrip", "frontend/ad_banner.svg", {0, 0}, {kBannerWidth, kBannerHeight}, kOrder, true)
        .get<eng::Sprite>()
        ->backdrop = true;
    label(w, root, "TestAdBannerBadge", "Ad", {-kBannerWidth / 2 + 0.5f, 0.02f}, 0.3f, kOrder + 1, 0, true)
        .get<eng::Text>()
        ->backdrop = true;
    label(w, root, "TestAdBannerText", "Test banner advertisement", {0.45f, 0.02f}, 0.3f, kOrder + 1, 0, false, kPaper)
        .get<eng::Text>()
        ->backdrop = true;
    m_objects[h] = root.id();
    return root;
}

eng::Object& TestAdSdk::buildFullScreen(AdHandle h, bool rewarded) {
    eng::World& w = *world();
    eng::Object& root = w.create(rewarded ? "TestAdRewarded" : "TestAdInterstitial");
    root.dontDestroyOnLoad();
    root.add<eng::Modal>().order = kOrder;
    auto& overlay = root.addBehaviour<TestAdOverlay>();
    overlay.handle = h;
    overlay.follow();
    // The backdrop and the modal dimmer take every touch: nothing of the game underneath can
    // be pressed, whatever the screen's shape.
    panel(w, root, "TestAdScreen", "frontend/ad_screen.svg", {0, 0}, {kViewWidth + 0.4f, 2 * kViewHalfHeight + 0.4f},
          kOrder, true);
    label(w, root, "TestAdTitle", rewarded ? "Test advertisement (rewarded)" : "Test advertisement", {-0.3f, 1.2f},
          0.62f, kOrder + 2, 0, true);
    label(w, root, "TestAdBody",
          rewarded ? "A rewarded advertisement would play here. Closing it counts as watched."
                   : "A full-screen advertisement would be shown here in the published game.",
          {-0.3f, 0.1f}, 0.34f, kOrder + 2, 7.5f);
    label(w, root, "TestAdHint", "Tap the cross to go back to the game.", {-0.3f, -1.2f}, 0.34f, kOrder + 2, 7.5f,
          true);

    eng::Object& close =
        panel(w, root, "TestAdClose", "frontend/ad_close.svg", {4.55f, 2.3f}, {1.3f, 1.3f}, kOrder + 3, true);
    auto& button = close.addBehaviour<eng::Button>();
    button.targetObject = eng::ObjectRef{root.id(), &w, root.name()};
    button.TouchUp = "close";
    // The child is told, and after a while shown, how to close it (the scene's guide).
    close.add<eng::Prompt>().steps.push_back({kCloseLine, {}, 0, 0, std::nullopt});
    label(w, root, "TestAdCloseLabel", "Close", {4.55f, 1.35f}, 0.3f, kOrder + 3, 0, true);
    m_objects[h] = root.id();
    return root;
}

void TestAdSdk::onShow(AdHandle h) {
    if (!world()) return;
    AdKind k = kindOf(h);
    if (k == AdKind::Banner) return;
    // Showing the same handle again replaces its old objects, which would otherwise lose their
    // entry in `m_objects` and stay on screen.
    if (eng::Object* old = objectOf(h)) world()->destroy(*old);
    buildFullScreen(h, k == AdKind::Rewarded);
    post({k, h, AdEventType::Opened, {}});
}

// Posts the events itself instead of using `finishShow`, which takes the kind from `kindOf` and
// would report `Sdk` for a handle destroyed while on screen. A rewarded advertisement always earns
// its reward here, before Closed.
void TestAdSdk::closeFullScreen(AdHandle h) {
    if (eng::Object* o = objectOf(h)) world()->destroy(*o);
    m_objects.erase(h);
    AdKind k = m_kinds.count(h) ? m_kinds[h] : AdKind::Interstitial;
    if (k == AdKind::Rewarded) post({k, h, AdEventType::Rewarded, {}});
    post({k, h, AdEventType::Closed, {}});
}

// Until a load has succeeded there is no strip, so showing or hiding has no effect.
void TestAdSdk::onBannerVisible(AdHandle h, bool visible) {
    if (eng::Object* o = objectOf(h)) o->setActive(visible);
}

void TestAdSdk::onDestroy(AdHandle h) {
    // A destroyed interstitial that is still on screen stays until it is closed.
    if (kindOf(h) != AdKind::Banner) return;
    if (eng::Object* o = objectOf(h)) world()->destroy(*o);
    m_objects.erase(h);
}

}  // namespace frontend::ads
