// The closing scene "final": its walkthrough played by the built game, the celebration to its
// end, the buttons that leave it, and Rate through the grown-ups' gate to the store page with
// the advertising manager kept from the title screen.

#include <gtest/gtest.h>

#include <map>

#include "engine/core/button.h"
#include "factory/finalscene.h"
#include "frontend/mob_ads_network.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/frontend/gate_taps.h"
#include "tests/support/scene_run.h"

namespace test {
namespace {

// Tests the closing scene in three settings: in the built game, where the trace gives the order of
// steps and the times of the bursts; in a test world that loads it directly, without an
// advertising manager; and in a world that has been through the title screen first, so that the
// manager is there when the bar completes or Rate is tapped. The scene runs by the clock, loading
// bar first, then the drive, then bursts and buttons, so the tests advance past the earlier stages
// before they tap. Bursts are told from other particles by the names 1, 2 and 3.
bool isBurst(const std::string& name) { return name == "1" || name == "2" || name == "3"; }

TEST(FinalWalkthrough, DrivesCelebratesAndHomeLoadsTheTitleScreen) {
    TempDir prefs;
    SceneRun run = runWalkthrough("final", prefs, "3");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> steps;
    std::vector<double> bursts;
    for (const TraceLine& l : run.trace) {
        // Misses go into the same list as the presses, so a single one breaks the comparison below
        // and shows between which steps it happened.
        if (l.kind == "miss") steps.push_back("miss " + l.text);
        if (l.kind == "press" || l.kind == "release") steps.push_back(l.kind + " " + l.text);
        if (l.kind == "scene") {
            steps.push_back("scene " + l.text);
            // The new scene is recorded before the loop ends, so "scene mainmenu" closes the list
            // while nothing from the title screen itself gets in.
            if (l.text != "final") break;
        }
        if (l.kind == "particle" && isBurst(l.text)) bursts.push_back(l.time);
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"scene final", "press Home", "release Home", "scene mainmenu"}));
    // The bar (a little over 3.3 s), the drive (0.5 s + 6 s), then a burst every 3 s.
    ASSERT_GE(bursts.size(), 2u);
    // That is 9.85 s after the start of the trace, with 9.75 to 9.95 accepted. The gaps below are
    // held more tightly, as they do not depend on how long loading and driving took.
    EXPECT_NEAR(bursts[0], 3.35 + 6.5, 0.1);
    for (std::size_t i = 1; i < bursts.size(); ++i) EXPECT_NEAR(bursts[i] - bursts[i - 1], 3.0, 0.02);
}

class FinalScene : public ::testing::Test {
protected:
    // A coarse step keeps the long celebration affordable: its 307 s take 9210 frames.
    static constexpr float kDt = 1.0f / 30;
    TestWorld t{OLIVE_SOURCE_DIR "/scenes"};

    void SetUp() override { t.world.loadSceneNow("final"); }
    // Press and release fall in separate frames, so the button sees one after the other. The
    // position is read once, before the press, so the button must already be at rest.
    void tap(const std::string& name) {
        eng::Vec3 p = t.get(name).position();
        t.pointer(eng::PointerEvent::Type::Down, p.x, p.y);
        t.frame(kDt);
        t.pointer(eng::PointerEvent::Type::Up, p.x, p.y);
        t.frame(kDt);
    }
    // A kind that never played has no entry; callers read with operator[], which then gives 0.
    std::map<std::string, int> burstCounts() {
        std::map<std::string, int> n;
        for (auto& p : t.of("particle"))
            if (isBurst(p)) ++n[p];
        return n;
    }
};

TEST_F(FinalScene, TheTruckAndCameraArriveAndTheButtonsSpringInBesideThem) {
    // Just short of the bar's end at a little over 3.3 s, so the truck must still stand at its
    // starting place.
    t.advance(3.2f, kDt);
    EXPECT_NEAR(t.get("Truck").localPosition().x, -1.5f, 1e-4);  // still loading
    // Now 15.2 s in. Bar and drive end at about 9.85 s, which leaves over 5 s for the buttons to
    // spring in and settle.
    t.advance(12, kDt);
    EXPECT_EQ(t.world.find("Loading"), nullptr);
    EXPECT_NEAR(t.get("Truck").localPosition().x, 9.4f, 1e-3);
    EXPECT_NEAR(t.get("Truck").localPosition().y, -0.13f, 1e-3);
    EXPECT_NEAR(t.get("Main Camera").localPosition().x, 9.41f, 1e-3);
    const std::map<std::string, float> rest{{"Home", 1.04f}, {"Replay", -0.56f}, {"Rate", -2.01f}};
    for (auto& [name, y] : rest) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(t.get(name).localPosition().x, 13.32f, 1e-3);
        EXPECT_NEAR(t.get(name).localPosition().y, y, 1e-3);
    }
    // The wheels stopped with the truck.
    float turned = t.get("backtire").localEulerAngles().z;
    t.advance(0.5f, kDt);
    EXPECT_FLOAT_EQ(t.get("backtire").localEulerAngles().z, turned);
    EXPECT_TRUE(t.of("miss").empty());
}

TEST_F(FinalScene, TheCelebrationGivesNinetyNineBurstsOfAllThreeKindsThenStops) {
    // The first burst comes at about 9.85 s and the 99th 98 gaps later, at about 303.85 s. A
    // hundredth would fall at about 306.85 s, still inside these 307 s, so it would be counted
    // here.
    t.advance(10 + 99 * 3, kDt);
    std::map<std::string, int> n = burstCounts();
    EXPECT_EQ(n["1"] + n["2"] + n["3"], 99);
    for (const char* b : {"1", "2", "3"}) EXPECT_GT(n[b], 15) << b;  // each about a third
    // The counter ends one above the number of bursts given.
    EXPECT_EQ(t.get("FinalScene").behaviour<factory::finalscene>()->count, 100);
    // Time enough for three more bursts, had the celebration not stopped. The counts cover the
    // whole run, so the total must still be 99.
    t.advance(10, kDt);
    std::map<std::string, int> later = burstCounts();
    EXPECT_EQ(later["1"] + later["2"] + later["3"], 99);
}

TEST_F(FinalScene, HomeAndReplayLeaveForTheTitleAndTheOrchard) {
    for (auto [button, scene] : {std::pair{"Home", "mainmenu"}, std::pair{"Replay", "farming"}}) {
        SCOPED_TRACE(button);
        // Loaded afresh for both buttons, because the first one has already left the scene.
        t.world.loadSceneNow("final");
        t.advance(14.5f, kDt);
        eng::Vec3 p = t.get(button).position();
        t.pointer(eng::PointerEvent::Type::Down, p.x, p.y);
        t.frame(kDt);
        // Not done through tap(), because the frame that handles the release also switches scenes
        // and may throw, so it has to run inside the try.
        t.pointer(eng::PointerEvent::Type::Up, p.x, p.y);
        // The scene switches at the end of this frame; a scene another team has not yet
        // delivered fails to load, naming itself.
        try {
            t.frame(kDt);
            EXPECT_EQ(t.world.sceneName(), scene);
        } catch (const eng::DataError& e) {
            // A failed load passes only if its message names the expected scene, which still
            // proves that the button asked for the right one.
            EXPECT_NE(std::string(e.what()).find(scene), std::string::npos) << e.what();
        }
    }
}

TEST_F(FinalScene, RateWithoutAnAdvertisingManagerOpensTheGateButNoLink) {
    t.advance(14.5f, kDt);
    tap("Rate");
    ASSERT_NE(t.world.find("GatePanel"), nullptr);
    ASSERT_TRUE(answerGate(t, kDt));
    EXPECT_EQ(t.world.find("GatePanel"), nullptr);
    EXPECT_TRUE(t.platform.openedLinks().empty());
    // The gate accepts the answer and closes as usual; the absence of the manager shows only
    // afterwards, as this error in place of a link.
    EXPECT_EQ(t.of("error").back(), "finalscene rate: no advertising manager (MobAdsNetwork) in this run");
    EXPECT_TRUE(t.of("miss").empty());
}

// --- With the advertising manager the title screen keeps for the whole run ---

class FinalAfterTitle : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        makeWorld({{"PRIVACY", 1}, {"ConsentSet", 1}}, true, OLIVE_SOURCE_DIR "/scenes");
        // Set before initialization finishes, so that the first interstitial, loaded while the
        // title settles, is filled and ready to show in the closing scene.
        sdk->answer = frontend::ads::RecordingAdSdk::Answer::Fill;
        t->world.loadSceneNow("mainmenu");
        sdk->finishInitialize();
        frames(150);  // the title settles and the first interstitial loads
        t->world.loadSceneNow("final");
        // Drops what the title screen recorded, so the interstitials counted in the tests belong
        // to the closing scene.
        t->lines.clear();
    }
};

TEST_F(FinalAfterTitle, TheInterstitialShowsOnceWhenTheBarCompletes) {
    // At 60 frames a second this is 3.25 s, just before the bar is full; the next 20 frames reach
    // about 3.58 s, just after it.
    frames(195);
    EXPECT_EQ(countPrefix("ad", "interstitial show"), 0);
    frames(20);
    EXPECT_EQ(countPrefix("ad", "interstitial show"), 1);
    // Twenty more seconds take in the drive and several bursts, none of which may bring a second
    // interstitial.
    frames(60 * 20);
    EXPECT_EQ(countPrefix("ad", "interstitial show"), 1);
    EXPECT_TRUE(t->of("miss").empty());
}

TEST_F(FinalAfterTitle, RateReachesTheStorePageOnlyThroughTheGate) {
    frames(60 * 15);
    tap("Rate");
    ASSERT_NE(t->world.find("GatePanel"), nullptr);
    // Opening the gate must not open the link by itself, and neither may the unfinished answer
    // typed next.
    EXPECT_TRUE(t->platform.openedLinks().empty());
    eng::Vec3 key = t->get("GateKey5").position();
    t->pointer(eng::PointerEvent::Type::Down, key.x, key.y);
    t->advance(3.2f);  // a long hold types one digit
    t->pointer(eng::PointerEvent::Type::Up, key.x, key.y);
    frames(2);
    EXPECT_TRUE(t->platform.openedLinks().empty());
    // One digit in the first of four places; a hold that repeated would have filled more of them.
    EXPECT_EQ(t->get("GateTyped").get<eng::Text>()->text, "5  _  _  _");
    // Gives up the first attempt and asks again, so the link has to come from a gate that was
    // answered in full.
    tap("GateCancel");
    tap("Rate");
    ASSERT_TRUE(answerGate(*t));
    frames(2);
    // The whole list is compared, so a link left over from the cancelled attempt or one opened
    // twice would fail.
    EXPECT_EQ(t->platform.openedLinks(), std::vector<std::string>{"market://details?id=com.olivegrove.oilfactory"});
    EXPECT_EQ(t->world.find("GatePanel"), nullptr);
    EXPECT_EQ(t->world.sceneName(), "final");
}

}  // namespace
}  // namespace test
