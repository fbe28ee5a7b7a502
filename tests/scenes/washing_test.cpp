// The washing scene "washing" played through its real scene data: the slots the olives land
// in, the two batches, the start state the scripts expect, and a whole play of the shipped
// walkthrough by the built game.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "app/walkthrough.h"
#include "engine/core/button.h"
#include "factory/factory_state.h"
#include "factory/placing.h"
#include "factory/washing_drag.h"
#include "shell/effects/motion_effect.h"
#include "shell/scene/scene_objects.h"
#include "tests/support/scene_files.h"
#include "tests/support/scene_run.h"

namespace test {
namespace {

constexpr float kDt = 1.0f / 60;

class WashingScene : public ::testing::Test {
protected:
    void SetUp() override {
        t.world.loadSceneNow("washing");
        t.frame();
    }
    /// Plays walkthrough lines through the real input path.
    void play(const std::string& script) { playLines(t, script); }
    /// The three olives dropped on `box` in the given order.
    void drop(const std::string& box, const std::vector<int>& order) {
        std::string script;
        for (int i : order) script += "drag olive" + std::to_string(i) + " " + box + "\n";
        play(script);
    }
    void firstBatchIntoWasher(const std::vector<int>& order) {
        play("tap valve\nuntil enabled olive1\n");
        drop("Box", order);
    }
    void intoDryer(const std::vector<int>& order) {
        play("until enabled Box1\nwait 1.2\n");
        drop("Box1", order);
    }
    eng::Vec3 local(const std::string& name) { return t.get(name).localPosition(); }
    float alpha(const std::string& name) { return t.get(name).get<eng::Sprite>()->color.a; }
    bool colliderOn(const std::string& name) { return t.get(name).get<eng::Collider>()->enabled; }
    bool buttonOn(const std::string& name) { return t.get(name).behaviour<eng::Button>()->enabled(); }
    int placed(const std::string& box) { return t.get(box).behaviour<factory::Placing>()->count; }
    long countOf(const std::string& kind, const std::string& text) {
        auto lines = t.of(kind);
        return std::count(lines.begin(), lines.end(), text);
    }

    TestWorld t{OLIVE_SOURCE_DIR "/scenes"};
};

TEST_F(WashingScene, StartsWithOnlyTheValveOnAndEverythingHidden) {
    EXPECT_TRUE(buttonOn("valve"));
    EXPECT_EQ(alpha("Arrow1"), 1);
    EXPECT_FALSE(buttonOn("Onbtn"));
    EXPECT_EQ(alpha("Onbtn"), 1);
    EXPECT_EQ(alpha("Offbtn"), 0);
    EXPECT_FALSE(colliderOn("Box"));
    EXPECT_FALSE(colliderOn("Box1"));
    EXPECT_EQ(t.get("waterf").localScale().y, 0);
    for (int i = 1; i <= 3; ++i) {
        std::string n = std::to_string(i);
        EXPECT_EQ(t.get("olive" + n).tag(), "Place");
        EXPECT_EQ(t.get("olive" + n).parent(), &t.get("Olives"));
        EXPECT_FALSE(colliderOn("olive" + n));
        EXPECT_EQ(alpha("dust" + n), 0);
        EXPECT_EQ(alpha("water" + n), 0);
    }
    EXPECT_LT(t.get("Next").position().y, -3.2f) << "Next waits below the view";
    EXPECT_EQ(t.world.service<factory::FactoryState>().mudcount, 3);
    EXPECT_FALSE(t.world.service<factory::FactoryState>().CheckProcess);
}

// Each olive lands in the next free slot, in the order it was dropped, not by its number.
TEST_F(WashingScene, OlivesLandInTheSlotsInTheOrderTheyAreDropped) {
    struct Case {
        std::vector<int> washer, dryer;
    };
    for (const Case& c : {Case{{1, 2, 3}, {3, 2, 1}}, Case{{3, 1, 2}, {2, 3, 1}}, Case{{2, 3, 1}, {1, 3, 2}}}) {
        SCOPED_TRACE(::testing::PrintToString(c.washer) + " then " + ::testing::PrintToString(c.dryer));
        t.world.loadSceneNow("washing");
        t.frame();
        firstBatchIntoWasher(c.washer);
        play("wait 1.6\n");  // every olive has reached its slot (they float up later, straight up)
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(local("olive" + std::to_string(c.washer[k])).x, 5.27f + static_cast<float>(k), 1e-3);
        EXPECT_EQ(placed("Box"), 3);
        intoDryer(c.dryer);
        play("wait 1.6\n");
        for (std::size_t k = 0; k < 3; ++k) {
            eng::Vec3 p = local("olive" + std::to_string(c.dryer[k]));
            EXPECT_NEAR(p.x, 13.46f + static_cast<float>(k), 1e-3);
            EXPECT_NEAR(p.y, -1.71f, 1e-3);
        }
        EXPECT_FALSE(colliderOn("Box1")) << "the dryer closes after its third olive";
    }
}

TEST_F(WashingScene, WashedOlivesFloatUpCleanAndWobbleWhileTheDryerOpens) {
    firstBatchIntoWasher({1, 2, 3});
    EXPECT_EQ(countOf("sound", "click"), 0) << "a taken-over olive gets no release step";
    // The third olive sinks to its slot, below the water, before they all float up.
    bool sank = false;
    for (int i = 0; i < 120 && !sank; ++i, t.frame(kDt)) sank = std::abs(local("olive3").y + 1.82f) < 1e-3f;
    EXPECT_TRUE(sank);
    play("until enabled Box1\n");
    EXPECT_FALSE(colliderOn("Box"));
    for (int i = 1; i <= 3; ++i) {
        std::string n = std::to_string(i);
        EXPECT_EQ(alpha("water" + n), 1);
        EXPECT_EQ(alpha("dust" + n), 0);
        EXPECT_TRUE(colliderOn("olive" + n));
        EXPECT_NE(shell::findMotion(t.get("olive" + n), "ButtonEffect"), nullptr);
        EXPECT_NE(t.get("olive" + n).behaviour<factory::washing_drag>(), nullptr);
    }
    EXPECT_EQ(placed("Box"), 0);
    play("wait 1.1\n");
    EXPECT_NEAR(local("olive1").y, -1, 1e-3);
    EXPECT_NEAR(t.get("Main Camera").position().x, 4.55f, 1e-3);
    EXPECT_NEAR(t.get("Arrow").position().x, 9.27f, 1e-3);
    EXPECT_EQ(alpha("Arrow"), 0) << "the arrow shows only while an olive is held";
}

// Only objects tagged "Place" count; anything else passes through without even hiding the arrow.
TEST_F(WashingScene, AnUntaggedObjectInEitherBoxChangesNothing) {
    firstBatchIntoWasher({1, 2});
    t.build(R"([{"name": "Crate", "tag": "Other", "position": [-3, 2], "collider": {"size": [0.5, 0.5, 1]}}])"_json);
    shell::showSprite(t.get("Arrow"));
    long bursts = countOf("particle", "1");
    for (const char* box : {"Box", "Box1"}) {
        t.get(box).get<eng::Collider>()->enabled = true;
        t.get("Crate").setPosition(t.get(box).position());
        t.advance(0.2f);
    }
    EXPECT_EQ(placed("Box"), 2);
    EXPECT_EQ(placed("Box1"), 0);
    EXPECT_EQ(alpha("Arrow"), 1);
    EXPECT_EQ(countOf("particle", "1"), bursts);
    EXPECT_EQ(countOf("particle", "2"), 0);
}

TEST_F(WashingScene, TheSecondBatchRidesInDustyWithoutTheShowerAndEndsWithNext) {
    firstBatchIntoWasher({1, 2, 3});
    intoDryer({1, 2, 3});
    play("until enabled Onbtn\n");
    EXPECT_EQ(alpha("Arrow"), 1);
    EXPECT_NEAR(t.get("Arrow").position().x, 11.23f, 1e-3);
    play("tap Onbtn\n");
    EXPECT_EQ(alpha("Onbtn"), 0);
    EXPECT_EQ(alpha("Offbtn"), 1);
    EXPECT_FALSE(buttonOn("Onbtn"));
    play("wait 3.1\n");
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(alpha("water" + std::to_string(i)), 0);

    play("wait 3.1\n");  // ridden out: the reset
    EXPECT_TRUE(t.world.service<factory::FactoryState>().CheckProcess);
    EXPECT_EQ(alpha("Onbtn"), 1);
    EXPECT_EQ(alpha("Offbtn"), 0);
    EXPECT_NEAR(local("olive1").x, 4, 1e-3);
    EXPECT_NEAR(local("olive2").x, 2.5f, 1e-3);
    EXPECT_NEAR(local("olive3").x, 1, 1e-3);
    EXPECT_NEAR(local("Olives").x, -9.11f, 0.2f);

    play("until enabled Box\n");
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(alpha("dust" + std::to_string(i)), 1);
    EXPECT_FALSE(buttonOn("valve"));
    EXPECT_EQ(countOf("sound", "showersound"), 1);
    EXPECT_EQ(countOf("particle", "water"), 1);

    drop("Box", {3, 2, 1});
    intoDryer({2, 1, 3});
    play("until enabled Onbtn\ntap Onbtn\nwait 8\n");
    EXPECT_NEAR(t.get("Next").localPosition().x, 16.08f, 1e-3);
    EXPECT_NEAR(t.get("Next").localPosition().y, -2.48f, 1e-3);
    EXPECT_NEAR(t.get("Main Camera").position().x, 12.47f, 1e-3) << "the camera stays at the end of the line";
    EXPECT_TRUE(t.of("miss").empty()) << t.of("miss").front();
}

// --- The whole scene as the built game plays it ---

bool isVoice(const std::string& line) {
    for (const char* v : {"amazing", "hurrah", "rbest", "goodwork", "nicework", "didit"})
        if (line == std::string("sound ") + v) return true;
    return false;
}

TEST(WashingPlay, TheWalkthroughPlaysBothBatchesToNextWithoutAMiss) {
    TempDir prefs;
    SceneRun run = runWalkthrough("washing", prefs, "7");
    std::vector<std::string> lines = run.withoutTimes();
    auto next = std::find(lines.begin(), lines.end(), "scene oilextraction");
    ASSERT_TRUE(sceneFilesExist({"oilextraction"}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_NE(next, lines.end());
    std::vector<std::string> own(lines.begin(), next);  // this scene's part of the run
    EXPECT_EQ(std::count_if(own.begin(), own.end(), [](auto& l) { return l.rfind("miss", 0) == 0; }), 0);
    EXPECT_EQ(std::count(own.begin(), own.end(), "press Next"), 1);
    EXPECT_EQ(std::count(own.begin(), own.end(), "sound click"), 0);

    // Every olive placed: its box's burst, then one praise voice; the switch: steam, the dryer,
    // burst "3" and a voice. Twelve placements and two switches in all. The voices speak one at
    // a time and a praise within 2 s of the last is left out, so fewer voices than bursts are
    // heard, never one before its burst.
    std::vector<std::string> bursts;
    std::size_t voices = 0;
    for (auto& l : own) {
        if (l == "particle 1" || l == "particle 2" || l == "particle 3") bursts.push_back(l);
        if (isVoice(l)) {
            EXPECT_LE(++voices, bursts.size()) << "a praise voice before its burst";
        }
    }
    EXPECT_GE(voices, 5u);
    EXPECT_LT(voices, 14u);
    std::vector<std::string> batch{"particle 1", "particle 1", "particle 1", "particle 2",
                                   "particle 2", "particle 2", "particle 3"};
    std::vector<std::string> both = batch;
    both.insert(both.end(), batch.begin(), batch.end());
    EXPECT_EQ(bursts, both);
    EXPECT_EQ(std::count(own.begin(), own.end(), "sound showersound"), 1);
    EXPECT_EQ(std::count(own.begin(), own.end(), "sound dryersound"), 2);
}

}  // namespace
}  // namespace test
