// The bottle-filling scene, played as a child plays it: through its walkthrough, in the built
// game and in a test world where the scene's objects can be looked at between the steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/walkthrough.h"
#include "engine/core/button.h"
#include "engine/core/tween.h"
#include "factory/oil_filling.h"
#include "tests/support/scene_files.h"
#include "tests/support/scene_run.h"

namespace {

using test::TraceLine;

// Checks the bottle-filling scene from two sides. The first test runs the walkthrough in the built
// game and judges it by its trace of presses, sounds, particles and scene changes. The others load
// the scene into a test world and look at scales, alphas, buttons and the script's count, most of
// them after playing the walkthrough up to a chosen tap. Those stopping points are looked up by
// button name and tap number, so renaming a button or changing the number of lever taps in the
// walkthrough moves or breaks them.
constexpr float kDt = 1.0f / 60;
const std::string kWalkthrough = test::walkthroughOf("fillingbottel");
// The voices accepted as praise for a valve. Other sounds, such as fillingsound, must stay out of
// this set, or the walkthrough test would demand a valve press before them.
const std::set<std::string> kVoices{"amazing", "hurrah", "rbest", "goodwork", "nicework", "didit"};

/// The scene in a test world, with the walkthrough to be played a slice at a time.
struct FillingScene : test::WalkthroughScene {
    FillingScene() : WalkthroughScene(kWalkthrough) {
        t.world.loadSceneNow("fillingbottel");
        // Lines recorded while loading are dropped, so a later check for misses covers play alone.
        t.lines.clear();
    }
    // The behaviour is dereferenced without a check, so the scene must hold an OilFilling object
    // that carries it.
    factory::oilFilling& script() { return *t.get("OilFilling").behaviour<factory::oilFilling>(); }
    bool enabled(const std::string& name) { return t.get(name).behaviour<eng::Button>()->enabled(); }
    float alpha(const std::string& name) { return t.get(name).get<eng::Sprite>()->color.a; }
};

}  // namespace

TEST(FillingBottelScene, WalkthroughPlaysTheWholeChainAndNextLoadsTheCappingScene) {
    test::TempDir prefs;
    test::SceneRun run = test::runWalkthrough("fillingbottel", prefs, "3");
    const std::vector<TraceLine>& trace = run.trace;

    // Checked first, so that an absent capping scene is reported as such and not as a Next button
    // that failed to load it.
    ASSERT_TRUE(test::sceneFilesExist({"BottelCover"}));
    bool loaded = std::any_of(trace.begin(), trace.end(),
                              [](const TraceLine& l) { return l.kind == "scene" && l.text == "BottelCover"; });
    EXPECT_TRUE(loaded) << run.err;
    EXPECT_EQ(run.status, 0) << run.err;

    std::vector<std::string> presses, voicesAfterValve;
    int valveVoices = 0, streams = 0;
    std::string lastPress;
    for (const TraceLine& l : trace) {
        // The trace can run on into the capping scene, whose presses and sounds must not be
        // counted here.
        if (l.kind == "scene" && l.text == "BottelCover") break;
        EXPECT_NE(l.kind, "miss") << l.text;
        EXPECT_NE(l.kind, "error") << l.text;
        if (l.kind == "press") presses.push_back(lastPress = l.text);
        if (l.kind == "sound" && kVoices.count(l.text)) {
            // Each valve is praised by voice alone, at most once, right after its press.
            EXPECT_EQ(lastPress.rfind("valve", 0), 0u) << "voice " << l.text << " after " << lastPress;
            ++valveVoices;
            // Forgetting the press makes a second praise without a new valve press fail: an empty
            // string does not start with "valve", so rfind gives npos and not 0.
            lastPress.clear();
        }
        if (l.kind == "sound" && l.text == "fillingsound") ++streams;
    }
    EXPECT_EQ(presses, (std::vector<std::string>{"valve1", "valve2", "valve3", "valve4", "Liver", "Liver", "Liver",
                                                 "Liver", "Next"}));
    // A valve's praise within 2 s of the last praise is left out (one spoken praise per burst).
    EXPECT_GE(valveVoices, 2);
    EXPECT_LE(valveVoices, 4);
    EXPECT_EQ(streams, 4);
    // Adds one for a matching particle line and zero otherwise, and stops at the capping scene for
    // the same reason as the loop above. The burst counts below are exact, so a particle from the
    // next scene would upset them.
    auto particles = [&](const std::string& name) {
        int n = 0;
        for (const TraceLine& l : trace) {
            if (l.kind == "scene" && l.text == "BottelCover") break;
            n += l.kind == "particle" && l.text == name;
        }
        return n;
    };
    EXPECT_EQ(particles("1"), 1) << "valve 1's oil is done once";
    EXPECT_EQ(particles("3"), 4) << "the conveyor starts once per bottle";
    EXPECT_EQ(particles("4"), 1) << "level-start burst";
}

TEST(FillingBottelScene, StartStateIsWhatTheChainExpects) {
    FillingScene s;
    // One frame lets the scene start, so the values below are those the child first meets and not
    // merely those in the scene file.
    s.t.frame(kDt);
    EXPECT_TRUE(s.enabled("valve1"));
    for (const char* off : {"valve2", "valve3", "valve4", "Liver"}) EXPECT_FALSE(s.enabled(off)) << off;
    EXPECT_EQ(s.alpha("Arrow"), 1);
    // Hidden here means fully transparent: the objects are present and can be looked up, and alpha
    // is what brings them into view.
    for (const char* hidden : {"Arrow1", "layer", "oillayer", "Liver1"}) EXPECT_EQ(s.alpha(hidden), 0) << hidden;
    for (int bottle = 1; bottle <= 4; ++bottle)
        for (int piece = 1; piece <= 8; ++piece) {
            // The bottle number comes first, then the piece: "1b1" to "1b8" are the first bottle
            // and "4b8" is the last of the 32 pieces. A vertical scale of 0 is an empty piece, 1 a
            // full one.
            std::string name = std::to_string(bottle) + "b" + std::to_string(piece);
            EXPECT_EQ(s.t.get(name).localScale().y, 0) << name;
        }
    for (const char* m : {"smallmat", "material1", "material2"}) EXPECT_EQ(s.t.get(m).localScale().y, 0) << m;
    EXPECT_LT(s.t.get("Next").position().y, -3.2f - 0.65f) << "Next waits below the view";
    EXPECT_EQ(s.script().count, 0);
}

TEST(FillingBottelScene, LoadingBarCoversTheStartThenStopsTheGears) {
    FillingScene s;
    s.t.frame(kDt);
    EXPECT_TRUE(s.t.world.find("Loading"));
    s.t.advance(3.5f);
    EXPECT_FALSE(s.t.world.find("Loading")) << "the panel goes once the bar is full";
    // A short margin after the panel has gone, so that the gears have stopped before the first
    // angle is taken.
    s.t.advance(0.4f);
    eng::Object& wheel = s.t.get("Gear").child(0);
    float before = wheel.localEulerAngles().z;
    s.t.advance(0.5f);
    // Exact comparison is meant: a paused wheel is not turned at all, so even a tiny difference
    // shows that it is still moving.
    EXPECT_EQ(wheel.localEulerAngles().z, before) << "StopGear paused the conveyor gears";
}

TEST(FillingBottelScene, EachPullFillsItsOwnBottleInEightRisingPieces) {
    FillingScene s;
    // Stop at the start of each lever tap and look at the bottle that was filled before it.
    int pulls = 0;
    for (int pull = 1; pull <= 4; ++pull) {
        // Stops before the tap with this number, when the previous bottle has been filled and the
        // lever is on again. Playback carries on from the last stop, so the pulls must be visited
        // in rising order.
        s.playTo(s.tap("Liver", pull));
        ASSERT_TRUE(s.enabled("Liver"));
        EXPECT_EQ(s.script().count, pulls);
        EXPECT_EQ(s.alpha("Arrow"), 1) << "the arrow points at the lever";
        eng::Object& arrow = s.t.get("Arrow");
        EXPECT_NEAR(arrow.position().x, 8.0f, 1e-3f);
        // The bottle under the spout is the next one; every earlier bottle is full, no later one started.
        for (int bottle = 1; bottle <= 4; ++bottle)
            for (int piece = 1; piece <= 8; ++piece) {
                float y = s.t.get(std::to_string(bottle) + "b" + std::to_string(piece)).localScale().y;
                // With pulls at 2, before the third tap, bottles 1 and 2 must have scale 1 in all
                // eight pieces, and bottles 3 and 4 scale 0.
                EXPECT_FLOAT_EQ(y, bottle <= pulls ? 1.0f : 0.0f)
                    << bottle << "b" << piece << " before pull " << pulls + 1;
            }
        ++pulls;
    }
    EXPECT_EQ(pulls, 4);
}

TEST(FillingBottelScene, OilPiecesOfABottleRiseOneAfterAnother) {
    FillingScene s;
    // The extra one includes the lever tap itself, so the test takes over while the first bottle
    // is still filling. The script counts the bottle at the pull, not when it is full, hence a
    // count of 1 already.
    s.playTo(s.tap("Liver") + 1);
    ASSERT_EQ(s.script().count, 1);
    EXPECT_FALSE(s.enabled("Liver"));
    // The pull swaps two pictures by alpha: Liver disappears as Liver1 appears in its stead.
    EXPECT_EQ(s.alpha("Liver"), 0);
    EXPECT_EQ(s.alpha("Liver1"), 1);
    EXPECT_EQ(s.alpha("oillayer"), 1);
    s.t.advance(2.55f);  // pieces 1 to 4 have had their 0.5 s; 5 is just starting
    for (int piece = 1; piece <= 8; ++piece) {
        float y = s.t.get("1b" + std::to_string(piece)).localScale().y;
        // Piece 5 is deliberately not checked, as it is on its way between 0 and 1 at this moment
        // and its exact scale depends on frame timing.
        if (piece <= 4) {
            EXPECT_FLOAT_EQ(y, 1) << piece;
        } else if (piece >= 6) {
            EXPECT_FLOAT_EQ(y, 0) << piece;
        }
    }
    // This makes 5.15 s since the tap was played, more than the 4 s that eight pieces of 0.5 s
    // need one after another.
    s.t.advance(2.6f);
    EXPECT_EQ(s.alpha("oillayer"), 0) << "the stream stops with the bottle full";
}

TEST(FillingBottelScene, AfterTheFourthBottleNextComesInAndTheLeverStaysOff) {
    FillingScene s;
    // Stops before Next is tapped, so the scene is still loaded and its final positions can be
    // read.
    s.playTo(s.tap("Next"));
    EXPECT_EQ(s.script().count, 4);
    EXPECT_FALSE(s.enabled("Liver"));
    EXPECT_NEAR(s.t.get("Next").localPosition().x, 13.19f, 1e-3f);
    EXPECT_NEAR(s.t.get("Next").localPosition().y, -2.48f, 1e-3f);
    EXPECT_NEAR(s.t.get("Bottels").localPosition().x, 15.45f, 1e-3f) << "the row did not move a fifth time";
    EXPECT_NEAR(s.t.get("Main Camera").position().x, 9.55f, 1e-3f);
    EXPECT_TRUE(s.t.of("miss").empty());
}
