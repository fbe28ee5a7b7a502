// The rate-us box behind its grown-ups' gate, and the test advertisements' close button.

#include "engine/core/button.h"
#include "frontend/ads/test_ad_sdk.h"
#include "frontend/mob_ads_network.h"
#include "frontend/parental_gate.h"
#include "tests/frontend/frontend_fixture.h"

namespace test {
namespace {

class RateUsTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        makeWorld({}, true, OLIVE_SOURCE_DIR "/scenes");
        t->build({{{"include", "shared/next"}}, {{"include", "frontend/rateus"}}});
        t->get("Next").behaviour<eng::Button>()->setEnabled(false);
        for (eng::Object* o : t->world.objects())
            if (o->name() == "RateUsBox") o->setActive(true);
        frames(1);
    }
    void hold(const std::string& name, float seconds) {
        eng::Vec3 p = t->get(name).position();
        t->pointer(eng::PointerEvent::Type::Down, p.x, p.y);
        t->advance(seconds);
        t->pointer(eng::PointerEvent::Type::Up, p.x, p.y);
        frames(1);
    }
    bool gateOpen() { return t->world.find("GatePanel") != nullptr; }
};

TEST_F(RateUsTest, YesReachesTheStoreOnlyAfterAGrownUpHolds) {
    tap("RateUsYes");
    ASSERT_TRUE(gateOpen());
    for (float seconds : {0.1f, 1.0f, 2.8f}) {  // taps and short holds start over
        hold("GatePad", seconds);
        EXPECT_TRUE(gateOpen());
        EXPECT_TRUE(t->platform.openedLinks().empty());
    }
    hold("GatePad", 3.1f);
    EXPECT_FALSE(gateOpen());
    EXPECT_EQ(t->platform.openedLinks(), std::vector<std::string>{"market://details?id=com.olivegrove.oilfactory"});
    EXPECT_EQ(t->prefs.get(eng::settings::rated), 1);
    auto prefLine = std::find(t->lines.begin(), t->lines.end(), "pref rated 1");
    auto linkLine = std::find(t->lines.begin(), t->lines.end(), "link market://details?id=com.olivegrove.oilfactory");
    EXPECT_LT(prefLine, linkLine);
    EXPECT_EQ(t->world.find("RateUsBox"), nullptr);
    EXPECT_TRUE(t->get("Next").behaviour<eng::Button>()->enabled());
}

TEST_F(RateUsTest, NoAndCancelLeaveTheStoreAlone) {
    tap("RateUsYes");
    tap("GateCancel");
    EXPECT_FALSE(gateOpen());
    tap("RateUsNo");
    EXPECT_EQ(t->world.find("RateUsBox"), nullptr);
    EXPECT_TRUE(t->get("Next").behaviour<eng::Button>()->enabled());
    EXPECT_FALSE(t->prefs.has(eng::settings::rated));
    EXPECT_TRUE(t->platform.openedLinks().empty());
}

bool under(const eng::Object* o, const eng::Object& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

// Points behind a panel: the Next button under the rate-us box, the box's own No under its
// gate, the four corners of the view and the banner strip along its top.
const std::vector<std::pair<const char*, eng::Vec2>> kBehind = {
    {"top left", {-5.6f, 3.1f}}, {"top right", {5.6f, 3.1f}}, {"bottom left", {-5.6f, -3.1f}},
    {"bottom right", {5.6f, -3.1f}}, {"banner", {0.0f, 2.85f}},
};

/// Every point behind `panel` reaches the panel (its dimmer) or one of its own buttons, and a
/// press there stores nothing, opens no link and leaves it on top.
void expectHoldsEveryPress(TestWorld& t, const std::string& panel, std::vector<std::pair<const char*, eng::Vec2>> points) {
    points.insert(points.end(), kBehind.begin(), kBehind.end());
    eng::Object& top = t.get(panel);
    ASSERT_EQ(t.world.topModal(), &top);
    std::size_t pressed = 0;
    for (const auto& [what, at] : points) {
        SCOPED_TRACE(what);
        eng::Object* hit = t.world.hitTest(at);
        ASSERT_TRUE(under(hit, top)) << (hit ? hit->name() : "nothing");
        if (hit != &top) continue;  // one of the panel's own buttons lies there
        ++pressed;
        t.lines.clear();
        t.pointer(eng::PointerEvent::Type::Down, at.x, at.y);
        t.frame();
        t.pointer(eng::PointerEvent::Type::Up, at.x, at.y);
        t.frame();
        EXPECT_EQ(t.of("press"), std::vector<std::string>{panel});
        EXPECT_EQ(t.of("pref"), std::vector<std::string>{});
        EXPECT_EQ(t.of("link"), std::vector<std::string>{});
        EXPECT_EQ(t.world.topModal(), &top);
    }
    EXPECT_GE(pressed, points.size() - 1) << "the points lie behind the panel, not on its buttons";
}

TEST_F(RateUsTest, TheBoxAndItsGateHoldEveryPressBehindThem) {
    // Where the Next button stands once it has risen (it waits below the view).
    eng::Vec2 next{t->get("Next").position().x, -2.2f};
    expectHoldsEveryPress(*t, "RateUsBox", {{"Next", next}});
    eng::Vec2 no{t->get("RateUsNo").position().x, t->get("RateUsNo").position().y};
    tap("RateUsYes");
    expectHoldsEveryPress(*t, "GatePanel", {{"Next", next}, {"RateUsNo", no}});
}

class TestAdsTest : public FrontendTest {};

TEST_F(TestAdsTest, AFullScreenTestAdvertisementClosesWithItsButton) {
    makeWorld({{"ConsentSet", 1}}, true, OLIVE_SOURCE_DIR "/scenes");
    frontend::ads::install("test", t->world);
    t->build({{{"name", "Main Camera"}, {"position", {0, 0, -10}}, {"camera", nlohmann::json::object()}},
              {{"name", "Ads"}, {"behaviours", {{{"class", "MobAdsNetwork"}, {"InterstitialIds", "i0,i1"}}}}}});
    frames(1);
    frontend::MobAdsNetwork::kept(t->world)->InitializeAds();
    frames(3);
    ASSERT_NE(t->world.find("TestAdBanner"), nullptr);
    frontend::MobAdsNetwork::kept(t->world)->ShowInterstitial();
    frames(2);
    ASSERT_NE(t->world.find("TestAdClose"), nullptr);
    EXPECT_EQ(t->world.hitTest({0, 0})->name(), "TestAdScreen");  // the game underneath is out of reach
    for (const auto& [what, at] : kBehind) {
        SCOPED_TRACE(what);
        eng::Object* hit = t->world.hitTest(at);
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit->name() == "TestAdScreen" || hit->name() == "TestAdClose") << hit->name();
    }
    tap("TestAdClose");
    frames(2);
    EXPECT_EQ(t->world.find("TestAdInterstitial"), nullptr);
    EXPECT_EQ(count("log", "HandleInterstitialClosed event received"), 1);
    EXPECT_EQ(count("ad", "interstitial load id=i1"), 1);
}

}  // namespace
}  // namespace test
