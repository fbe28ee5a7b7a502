// The leaf-separation scene "separatleaves" through its real scene data: what the can takes and
// what it refuses, the leaf buttons and the panel swap, the rate-us decision for each stored
// state, and the shipped walkthrough played by the built game over several runs that share one
// preferences folder.

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/walkthrough.h"
#include "engine/core/button.h"
#include "factory/factory_state.h"
#include "factory/separate_leaves.h"
#include "factory/trash_can.h"
#include "shell/drag/leaves_drag.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/support/scene_run.h"

namespace test {
namespace {

class LeavesScene : public FrontendTest {
protected:
    void open(const std::map<std::string, int>& stored = {}, bool online = true) {
        makeWorld(stored, online, OLIVE_SOURCE_DIR "/scenes");
        t->world.loadSceneNow("separatleaves");
        t->frame(kDt);
    }
    void play(const std::string& script) { playLines(*t, script); }
    void throwTrashAway() {
        play("wait 6.2\ndrag olive2 basketf\ndrag olive4 basketf\ndrag olive6 basketf\nwait 4.2\n");
    }
    void tapLeaves(int from, int to) {
        std::string s;
        for (int n = from; n <= to; ++n) s += "tap o" + std::to_string(n) + "\nwait 0.2\n";
        play(s);
    }
    eng::Object& get(const std::string& name) { return t->get(name); }
    factory::separateLeaves& script() { return *get("SeparateLeaves").behaviour<factory::separateLeaves>(); }
    int inCan() { return get("basketf").behaviour<factory::TrashCan>()->count; }
    bool colliderOn(const std::string& name) { return get(name).get<eng::Collider>()->enabled; }
    bool buttonOn(const std::string& name) { return get(name).behaviour<eng::Button>()->enabled(); }
    bool active(const std::string& name) {
        for (eng::Object* o : t->world.objects())
            if (o->name() == name) return o->activeInHierarchy();
        return false;
    }
};

TEST_F(LeavesScene, TheCanRefusesOlivesAndTakesTheThreePiecesOfTrash) {
    open();
    play("wait 6.2\ndrag olive1 basketf\n");
    EXPECT_EQ(inCan(), 0);
    EXPECT_NEAR(get("olive1").localPosition().x, -4.3f, 1e-3);  // sprang back to the belt
    EXPECT_EQ(count("sound", "click"), 1);

    play("drag olive2 basketf\ndrag olive4 basketf\n");
    EXPECT_EQ(inCan(), 2);
    EXPECT_TRUE(colliderOn("basketf"));
    EXPECT_TRUE(colliderOn("olive3"));
    play("drag olive6 basketf\nwait 1.6\n");
    EXPECT_EQ(inCan(), 3);
    EXPECT_EQ(count("sound", "click"), 1);  // pieces taken while held: no release step
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(colliderOn("olive" + std::to_string(i))) << i;
    EXPECT_FALSE(colliderOn("basketf"));
    for (const char* piece : {"olive2", "olive4", "olive6"}) {
        SCOPED_TRACE(piece);
        EXPECT_NEAR(get(piece).position().x, -0.12f, 1e-3);
        EXPECT_NEAR(get(piece).position().y, -0.49f, 1e-3);
        EXPECT_EQ(get(piece).get<eng::Sprite>()->sortingOrder, 9);
        EXPECT_EQ(get(piece).behaviour<shell::leaves_Drag>(), nullptr);
    }
    // Nothing more can be picked up: the olives left on the belt ignore the finger.
    play("press -4.3 -1.9\nrelease\n");
    EXPECT_EQ(count("sound", "touch"), 4);
}

TEST_F(LeavesScene, TheFirstPanelRisesAfterTheThirdPieceAndSwapsAfterFiveTaps) {
    open();
    throwTrashAway();
    EXPECT_NEAR(get("Leavebg").position().y, 0, 1e-3);
    EXPECT_NEAR(get("Leavebg1").position().y, -10, 1e-3);
    tapLeaves(1, 4);
    EXPECT_EQ(script().leavesPressed(), 4);
    play("press -3.9 0.45\nrelease\n");  // a bunch works once
    EXPECT_EQ(script().leavesPressed(), 4);
    EXPECT_FALSE(buttonOn("o1"));
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(get("o1leaf" + std::to_string(i)).get<eng::RigidBody>()->useGravity);
    EXPECT_FALSE(get("o5leaf1").get<eng::RigidBody>()->useGravity);
    EXPECT_LT(get("o1leaf1").position().y, -3.2f);  // fallen out of view

    tapLeaves(5, 5);
    play("wait 2.6\n");
    EXPECT_NEAR(get("Leavebg").position().y, 10, 1e-3);
    EXPECT_NEAR(get("Leavebg1").position().y, 0, 1e-3);
    tapLeaves(6, 10);
    EXPECT_EQ(script().leavesPressed(), 10);
    play("wait 1.6\n");
    EXPECT_NEAR(get("Next").localPosition().x, 4, 1e-3);
    EXPECT_NEAR(get("Next").localPosition().y, -2.48f, 1e-3);
    EXPECT_TRUE(t->of("miss").empty());
}

/// The decision at the end of the scene for each stored state.
TEST_F(LeavesScene, TheRateUsBoxHoldsNextBackOnOddCountsWhileUnratedAndOnline) {
    struct Case {
        const char* what;
        std::map<std::string, int> stored;
        bool online;
        int countAfter;
        bool box, next;
        std::vector<std::string> logs;
    };
    const std::vector<Case> cases{
        {"first completion", {}, true, 1, true, false, {"1", "Network is ok!"}},
        {"second completion", {{"rateUsCheck", 1}}, true, 2, false, true, {"Network is ok!"}},
        {"third completion", {{"rateUsCheck", 2}}, true, 3, true, false, {"3", "Network is ok!"}},
        {"offline", {{"rateUsCheck", 2}}, false, 3, false, true, {"Error. Check internet connection!"}},
        {"rated", {{"rateUsCheck", 4}, {"rated", 1}}, true, 4, false, true, {}},
        {"rated, odd count", {{"rateUsCheck", 5}, {"rated", 1}}, true, 5, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.stored, c.online);
        EXPECT_FALSE(buttonOn("Next"));
        EXPECT_EQ(t->world.service<factory::FactoryState>().currentaddnumber,
                  c.stored.count("rateUsCheck") ? c.stored.at("rateUsCheck") : 0);
        script().aajaNext();
        EXPECT_EQ(t->prefs.get(eng::settings::rateUsCheck), c.countAfter);
        EXPECT_EQ(count("pref", "rateUsCheck " + std::to_string(c.countAfter)), c.stored.count("rated") ? 0 : 1);
        EXPECT_EQ(active("RateUsBox"), c.box);
        EXPECT_EQ(buttonOn("Next"), c.next);
        EXPECT_EQ(t->of("log"), c.logs);
        if (c.box) {  // "Not now" gives Next back
            tap("RateUsNo");
            EXPECT_FALSE(active("RateUsBox"));
            EXPECT_TRUE(buttonOn("Next"));
            EXPECT_EQ(t->prefs.get(eng::settings::rated), 0);
        }
        TearDown();
        SetUp();
    }
}

/// One run of the built game over the shipped walkthrough.
SceneRun play(const TempDir& prefs, bool online) { return runWalkthrough("separatleaves", prefs, "3", online); }

TEST(LeavesWalkthrough, RunsSharingOnePreferencesFolderAskOnEveryOtherCompletionUntilRated) {
    TempDir prefs;
    struct Step {
        bool online;
        int counter;  ///< stored after the run; 0 = not written
        bool box;
        const char* log;  ///< the network line of the run, if any
    };
    const std::vector<Step> steps{
        {true, 1, true, "Network is ok!"},
        {true, 2, false, "Network is ok!"},
        {false, 3, false, "Error. Check internet connection!"},
        {true, 4, false, "Network is ok!"},
        {true, 5, true, "Network is ok!"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("run " + std::to_string(i + 1));
        SceneRun run = play(prefs, s.online);
        ASSERT_EQ(run.status, 0);
        EXPECT_TRUE(run.of("miss").empty());
        EXPECT_EQ(run.of("scene"), (std::vector<std::string>{"separatleaves", "washing"}));
        // Besides the counter only the child's journey is stored (its step past the sorting).
        std::vector<std::string> stored;
        for (const std::string& p : run.of("pref"))
            if (p.rfind("journey", 0) != 0 && p.rfind("shelf", 0) != 0) stored.push_back(p);
        EXPECT_EQ(stored, std::vector<std::string>{"rateUsCheck " + std::to_string(s.counter)});
        EXPECT_TRUE(run.has(std::string("log ") + s.log));
        EXPECT_EQ(run.has("log " + std::to_string(s.counter)), s.box);  // the counter is logged when asking
        EXPECT_EQ(run.has("press RateUsNo"), s.box);
        // Praise for each piece of trash and each bunch, each a burst then its voice.
        auto particles = run.of("particle");
        EXPECT_EQ(
            std::count_if(particles.begin(), particles.end(), [](auto& p) { return p == "1" || p == "2" || p == "3"; }),
            13);
    }

    // A parent who rated the game is never asked again, and the counter stays.
    { std::ofstream(prefs.file("preferences.txt"), std::ios::app) << "rated 1\n"; }
    for (bool online : {true, false}) {
        SceneRun run = play(prefs, online);
        ASSERT_EQ(run.status, 0);
        EXPECT_TRUE(run.of("pref").empty());
        EXPECT_TRUE(run.of("log").empty());
        EXPECT_FALSE(run.has("press RateUsNo"));
        EXPECT_EQ(run.of("scene").back(), "washing");
    }
}

}  // namespace
}  // namespace test
