// The bottle-capping scene, played through its walkthrough: in the built game for the trace,
// and in a test world where the bottles, levers and counters can be looked at between pulls.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/walkthrough.h"
#include "engine/core/button.h"
#include "factory/bottle_cover.h"
#include "factory/factory_state.h"
#include "tests/support/scene_files.h"
#include "tests/support/scene_run.h"

namespace {

const std::string kWalkthrough = test::walkthroughOf("BottelCover");
const std::set<std::string> kVoices{"amazing", "hurrah", "rbest", "goodwork", "nicework", "didit"};

struct CappingScene : test::WalkthroughScene {
    CappingScene() : WalkthroughScene(kWalkthrough) {
        t.world.loadSceneNow("BottelCover");
        t.lines.clear();
    }
    factory::BottleCover& script() { return *t.get("BottelCover").behaviour<factory::BottleCover>(); }
    bool enabled(const std::string& name) { return t.get(name).behaviour<eng::Button>()->enabled(); }
    float alpha(const std::string& name) { return t.get(name).get<eng::Sprite>()->color.a; }

    /// Which finish of bottle b shows: 1 bare, 2 capped, 3 stamped; 0 when not exactly one does.
    int finishShown(int b) {
        int shown = 0, which = 0;
        for (int digits = 1; digits <= 3; ++digits)
            if (alpha(std::string("b") + std::string(static_cast<std::size_t>(digits), static_cast<char>('0' + b))) ==
                1)
                ++shown, which = digits;
        return shown == 1 ? which : 0;
    }
};

}  // namespace

TEST(BottelCoverScene, WalkthroughCapsThenStampsAndNextLoadsPacking) {
    test::TempDir prefs;
    test::SceneRun run = test::runWalkthrough("BottelCover", prefs, "5");
    ASSERT_TRUE(test::sceneFilesExist({"packing"}));
    bool loaded = run.out.find(" scene packing") != std::string::npos;
    EXPECT_TRUE(loaded) << run.err;
    EXPECT_EQ(run.status, 0) << run.err;

    // The chain in one line: presses, praise voices ("V") and the log line, in order.
    std::vector<std::string> chain;
    int stamps = 0, capBursts = 0, stampBursts = 0;
    for (const auto& [time, kind, text] : run.trace) {
        if (kind == "scene" && text == "packing") break;
        EXPECT_NE(kind, "miss") << text;
        EXPECT_NE(kind, "error") << text;
        if (kind == "press") chain.push_back(text);
        if (kind == "log") chain.push_back("log " + text);
        if (kind == "sound" && kVoices.count(text)) chain.push_back("V");
        stamps += kind == "sound" && text == "Stampsound";
        capBursts += kind == "particle" && text == "1";
        stampBursts += kind == "particle" && text == "2";
    }
    // A cap is praised when the head is down; an arrival under the stamping machine is praised
    // before its lever is pulled; the first arrival is not praised.
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i) expected.insert(expected.end(), {"liver1", "V"});
    for (int i = 0; i < 5; ++i) expected.insert(expected.end(), {"V", "liver2"});
    expected.insert(expected.end(), {"log Next Button", "Next"});
    EXPECT_EQ(chain, expected);
    EXPECT_EQ(stamps, 5);
    EXPECT_EQ(capBursts, 5);
    EXPECT_EQ(stampBursts, 5);
}

TEST(BottelCoverScene, EveryPullChangesExactlyOneBottleToItsNextFinish) {
    CappingScene s;
    // Before pull p, bottles 1..p-1 are capped (p <= 6) and bottles 1..p-6 also stamped.
    for (int p = 1; p <= 10; ++p) {
        bool capping = p <= 5;
        std::string lever = capping ? "liver1" : "liver2";
        s.playTo(s.tap(lever, capping ? p : p - 5));
        ASSERT_TRUE(s.enabled(lever)) << "pull " << p;
        EXPECT_FALSE(s.enabled(capping ? "liver2" : "liver1")) << "pull " << p;
        EXPECT_EQ(s.alpha("Arrow"), 1) << "pull " << p;
        EXPECT_EQ(s.script().count, p - 1);
        EXPECT_EQ(s.script().covercount, capping ? 0 : p - 6);
        EXPECT_EQ(s.t.world.service<factory::FactoryState>().LiverBtnz, !capping);
        for (int b = 1; b <= 5; ++b) {
            int want = b <= p - 6 ? 3 : b <= p - 1 ? 2 : 1;
            EXPECT_EQ(s.finishShown(b), want) << "bottle " << b << " before pull " << p;
        }
    }
    s.playTo(s.tap("Next"));
    EXPECT_EQ(s.script().count, 10);
    EXPECT_EQ(s.script().covercount, 5);
    for (int b = 1; b <= 5; ++b) EXPECT_EQ(s.finishShown(b), 3) << b;
    EXPECT_FALSE(s.enabled("liver1"));
    EXPECT_FALSE(s.enabled("liver2"));
    EXPECT_NEAR(s.t.get("Bottels").localPosition().x, 23.72f, 1e-3f);
    EXPECT_NEAR(s.t.get("Next").localPosition().x, 13.08f, 1e-3f);
    EXPECT_NEAR(s.t.get("Next").localPosition().y, -2.48f, 1e-3f);
    EXPECT_EQ(s.t.of("log"), std::vector<std::string>{"Next Button"});
    EXPECT_TRUE(s.t.of("miss").empty());
}

TEST(BottelCoverScene, CappingHeadPressesTheCapOnAndRisesBeforeTheRowMoves) {
    CappingScene s;
    s.playTo(s.tap("liver1") + 1);
    eng::Object& head = s.t.get("capmachine");
    EXPECT_EQ(s.finishShown(1), 1);
    s.t.advance(0.95f);  // down after 0.2 + 0.7 s: the cap is on
    EXPECT_NEAR(head.localPosition().y, -1.66f, 1e-3f);
    EXPECT_EQ(s.finishShown(1), 2);
    EXPECT_NEAR(s.t.get("Bottels").localPosition().x, -0.61f, 1e-3f);
    s.t.advance(1.0f);  // back up at 1.9 s
    EXPECT_NEAR(head.localPosition().y, -1.25f, 1e-3f);
    s.t.advance(2.1f);  // the row has moved one stop
    EXPECT_NEAR(s.t.get("Bottels").localPosition().x, 1.42f, 1e-3f);
    EXPECT_TRUE(s.enabled("liver1"));
}

TEST(BottelCoverScene, ChangeOverMovesTheViewAndTheArrowStaysHiddenUntilTheBottleArrives) {
    CappingScene s;
    s.playTo(s.tap("liver1", 5) + 1);
    s.t.advance(4.0f);  // the head is back up, the camera slides, the row waits
    EXPECT_TRUE(s.t.world.service<factory::FactoryState>().LiverBtnz);
    eng::Object& arrow = s.t.get("Arrow");
    EXPECT_EQ(s.alpha("Arrow"), 0);
    EXPECT_NEAR(arrow.position().x, 9.88f, 1e-3f);
    EXPECT_FALSE(s.enabled("liver2"));
    s.t.advance(3.0f);
    EXPECT_NEAR(s.t.get("Main Camera").position().x, 9.55f, 1e-3f);
    EXPECT_NEAR(s.t.get("Bottels").localPosition().x, 9.68f, 1e-3f);
    EXPECT_TRUE(s.enabled("liver2"));
    EXPECT_EQ(s.alpha("Arrow"), 1);
}

TEST(BottelCoverScene, ASceneStartedAgainBeginsWithTheCappingLever) {
    CappingScene s;
    s.t.world.service<factory::FactoryState>().LiverBtnz = true;  // as a finished earlier visit leaves it
    s.t.advance(3.2f);
    EXPECT_FALSE(s.t.world.service<factory::FactoryState>().LiverBtnz);
    EXPECT_TRUE(s.enabled("liver1"));
    EXPECT_FALSE(s.enabled("liver2"));
    for (const std::string& sound : s.t.of("sound"))
        EXPECT_FALSE(kVoices.count(sound)) << "the first arrival is not praised";
}
