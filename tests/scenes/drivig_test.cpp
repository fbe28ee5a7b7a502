// The truck scene "drivig" through its real scene data: the loading bar and the one
// interstitial it asks for, baskets that spring back or ride into the truck, the drive with the
// camera following, and the shipped walkthrough played by the built game up to the leaf scene.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/walkthrough.h"
#include "engine/core/button.h"
#include "frontend/mob_ads_network.h"
#include "orchard/truck_load.h"
#include "shell/drag/leaves_drag.h"
#include "shell/services/interstitial.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/support/scene_run.h"

namespace test {
namespace {

using frontend::ads::AdKind;

class DrivingScene : public FrontendTest {
protected:
    /// The scene on its own, as `--scene drivig` starts it: no advertising manager.
    void open() {
        makeWorld({}, true, OLIVE_SOURCE_DIR "/scenes");
        t->world.loadSceneNow("drivig");
        t->frame(kDt);
    }
    void play(const std::string& script) { playLines(*t, script); }
    /// The baskets as the shipped walkthrough loads them, up to the armed door.
    void loadAllBaskets() {
        play(
            "wait 5.2\ndrag Basket1 door\nwait 3.3\ndrag Basket2 door\nwait 3.3\ndrag Basket3 door\nuntil enabled "
            "door\n");
    }
    eng::Object& get(const std::string& name) { return t->get(name); }
    int order(const std::string& name) { return get(name).get<eng::Sprite>()->sortingOrder; }
    float alpha(const std::string& name) { return get(name).get<eng::Sprite>()->color.a; }
    bool doorButtonOn() { return get("door").behaviour<eng::Button>()->enabled(); }
    int loaded() { return get("door").behaviour<orchard::truckLoad>()->count; }
    bool loadingShown() {
        for (eng::Object* o : t->world.objects())
            if (o->name() == "Loading") return o->activeInHierarchy();
        return false;
    }
};

void expectNear(const eng::Vec3& got, float x, float y, const std::string& what) {
    EXPECT_NEAR(got.x, x, 1e-3) << what;
    EXPECT_NEAR(got.y, y, 1e-3) << what;
}

TEST_F(DrivingScene, TheLoadingBarCoversTheStartThenBringsTheFirstBasket) {
    open();
    EXPECT_TRUE(loadingShown());
    EXPECT_EQ(count("sound", "trucksound"), 1);
    EXPECT_FALSE(doorButtonOn());
    EXPECT_EQ(alpha("Arrow"), 1);  // already pointing at the door
    frames(195);  // 3.25 s: the bar is not full yet
    EXPECT_TRUE(loadingShown());
    EXPECT_EQ(get("Basket1").behaviour<shell::leaves_Drag>(), nullptr);
    frames(110);
    EXPECT_FALSE(loadingShown());
    expectNear(get("Basket1").position(), -3.22f, -2.29f, "Basket1 waits to be loaded");
    EXPECT_NE(get("Basket1").behaviour<shell::leaves_Drag>(), nullptr);
    expectNear(get("Basket2").position(), -8.5f, -2.29f, "Basket2 still waits out of view");
    // Started without the title scene, the run has no advertising manager: one error line,
    // and the step goes on.
    EXPECT_EQ(t->of("error").size(), 1u);
    EXPECT_EQ(countPrefix("error", "driving loading done: no advertising manager"), 1);
    EXPECT_TRUE(t->of("miss").empty());
}

TEST_F(DrivingScene, ARunStartedPastTheTitleMissesTheManagerWithoutAnError) {
    makeWorld({}, true, OLIVE_SOURCE_DIR "/scenes");
    shell::startedPastTitle(t->world);  // as the command line's --scene marks it
    t->world.loadSceneNow("drivig");
    frames(310);
    EXPECT_FALSE(loadingShown());
    EXPECT_TRUE(t->of("error").empty());
    EXPECT_EQ(countPrefix("log", "driving loading done: no advertising manager"), 1);
}

TEST_F(DrivingScene, TheManagerKeptFromTheTitleShowsOneInterstitialWhenTheBarIsFull) {
    makeWorld({}, true, OLIVE_SOURCE_DIR "/scenes");
    t->build({{{"name", "Ads"},
               {"behaviours", {{{"class", "MobAdsNetwork"}, {"InterstitialIds", "i0"}, {"PackageName", "p"}}}}}});
    t->frame(kDt);
    frontend::MobAdsNetwork::kept(t->world)->InitializeAds();
    sdk->finishInitialize();
    t->frame(kDt);
    sdk->fillLast(AdKind::Interstitial);
    t->frame(kDt);

    t->world.loadSceneNow("drivig");
    frames(60 * 3);
    EXPECT_TRUE(sdk->shown.empty());
    frames(60 * 20);
    EXPECT_EQ(sdk->shown.size(), 1u);
    EXPECT_TRUE(t->of("error").empty());
}

TEST_F(DrivingScene, ABasketLetGoBesideTheDoorSpringsBackAndCanBeLoadedAfter) {
    open();
    play("wait 5.2\npress -4.22 -2.29\nmove -1.0 -2.6\nmove -0.5 -2.5\nrelease\n");
    expectNear(get("Basket1").position(), -3.22f, -2.29f, "back at its place");
    EXPECT_EQ(count("sound", "touch"), 1);
    EXPECT_EQ(count("sound", "click"), 1);
    EXPECT_EQ(loaded(), 0);
    EXPECT_EQ(alpha("Arrow"), 1);  // a wrong drop brings the step's arrow back at once
    play("drag Basket1 door\nwait 1.6\n");
    EXPECT_EQ(loaded(), 1);
    EXPECT_EQ(count("sound", "click"), 1);  // taken in while held: no release step
}

TEST_F(DrivingScene, TheThreeBasketsRideInAndEndAtOnePlaceInTheTruck) {
    open();
    loadAllBaskets();
    EXPECT_EQ(loaded(), 3);
    for (const char* k : {"1", "2", "3"}) {
        std::string basket = std::string("Basket") + k;
        SCOPED_TRACE(basket);
        eng::Object& b = get(basket);
        ASSERT_NE(b.parent(), nullptr);
        EXPECT_EQ(b.parent()->name(), "Truck");
        expectNear(b.localPosition(), -1.69f, 0.04f, basket);
        EXPECT_EQ(order(basket), 11);
        EXPECT_EQ(order(std::string("b") + k), 12);
        EXPECT_EQ(order(basket + "f"), 13);
        EXPECT_FALSE(b.get<eng::Collider>()->enabled);
        EXPECT_EQ(b.behaviour<shell::leaves_Drag>(), nullptr);
    }
    EXPECT_TRUE(doorButtonOn());
    EXPECT_EQ(alpha("Arrow"), 1);
    EXPECT_EQ(count("sound", "click"), 0);
    EXPECT_TRUE(t->of("miss").empty());
}

TEST_F(DrivingScene, TheDoorTapDrivesTheTruckToTheFactoryWithTheCameraFollowing) {
    open();
    loadAllBaskets();
    play("tap door\n");
    EXPECT_FALSE(doorButtonOn());
    EXPECT_EQ(alpha("door"), 0);
    EXPECT_EQ(alpha("Arrow"), 0);

    eng::Object& truck = get("Truck");
    eng::Object& camera = get("Main Camera");
    float onScreen = truck.position().x - camera.position().x;
    float wheel = get("fronttire").localEulerAngles().z;
    frames(60 * 5);
    EXPECT_NEAR(truck.position().x - camera.position().x, onScreen, 0.02f);
    EXPECT_GT(truck.position().x, 20.0f);
    EXPECT_NE(get("fronttire").localEulerAngles().z, wheel);
    EXPECT_EQ(count("sound", "trucksound"), 1);

    frames(60 * 5 + 10);
    expectNear(truck.position(), 47.68f, -0.33f, "Truck at the factory");
    expectNear(camera.position(), 47.8f, 0, "Main Camera");
    EXPECT_EQ(camera.position().z, -10);
    EXPECT_EQ(t->world.tweens().countFor(get("fronttire")), 0u);
    EXPECT_EQ(t->world.tweens().countFor(get("backtire")), 0u);
    for (const char* basket : {"Basket1", "Basket2", "Basket3"})
        EXPECT_NEAR(get(basket).position().x, 47.68f - 1.69f, 1e-3) << basket;  // they rode along

    frames(100);
    expectNear(get("Next").localPosition(), 51.19f, -2.48f, "Next in view beside the factory");
    EXPECT_LT(std::abs(get("Next").position().x - camera.position().x), 11.38f / 2);
}

/// The built game plays the shipped walkthrough: every step in order, and Next loads the leaf
/// scene.
TEST(DrivingWalkthrough, TheBuiltGamePlaysTheSceneToTheLeafSeparation) {
    TempDir prefs;
    SceneRun run = runWalkthrough("drivig", prefs, "7");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> kinds, texts;
    for (const TraceLine& l : run.trace) {
        kinds.push_back(l.kind);
        texts.push_back(l.text);
    }
    auto index = [&](const std::string& kind, const std::string& text) {
        for (std::size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i] == kind && texts[i] == text) return static_cast<long>(i);
        return -1L;
    };
    auto all = [&](const std::string& kind) { return run.of(kind); };
    EXPECT_TRUE(all("miss").empty());
    EXPECT_EQ(all("scene"), (std::vector<std::string>{"drivig", "separatleaves"}));
    EXPECT_EQ(index("sound", "letsplay"), index("sound", "trucksound") - 1);

    // Three baskets picked up, none let go outside the door, then the door, then Next.
    std::vector<std::string> presses = all("press");
    EXPECT_EQ(presses, (std::vector<std::string>{"Basket1", "Basket2", "Basket3", "door", "Next"}));
    auto sounds = all("sound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "touch"), 3);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "click"), 0);

    // One praise when the truck arrives: a burst then its voice, after the door and before Next.
    const std::vector<std::string> voices{"amazing", "hurrah", "rbest", "goodwork", "nicework", "didit"};
    std::vector<long> praised;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == "sound" && std::find(voices.begin(), voices.end(), texts[i]) != voices.end())
            praised.push_back(static_cast<long>(i));
    ASSERT_EQ(praised.size(), 1u);
    long burst = praised[0] - 1;
    EXPECT_EQ(kinds[burst], "particle");
    EXPECT_TRUE(texts[burst] == "1" || texts[burst] == "2" || texts[burst] == "3") << texts[burst];
    EXPECT_GT(burst, index("press", "door"));
    EXPECT_LT(praised[0], index("press", "Next"));
    EXPECT_LT(index("press", "Next"), index("scene", "separatleaves"));
}

}  // namespace
}  // namespace test
