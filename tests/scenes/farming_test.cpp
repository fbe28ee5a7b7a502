// The orchard scene "farming", played through its walkthrough: by the built game for the trace
// (praise in the right places, no missing object, on to the truck scene), and in a test world
// where the counters and where everything ends up can be looked at.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/walkthrough.h"
#include "engine/core/button.h"
#include "engine/core/voice_queue.h"
#include "orchard/farming_drag.h"
#include "orchard/olive_collect.h"
#include "orchard/orchard_state.h"
#include "shell/scene/cues.h"
#include "tests/support/scene_files.h"
#include "tests/support/scene_run.h"
#include "tests/support/voice_lines.h"

namespace {

using test::TraceLine;

constexpr float kDt = 1.0f / 60;
const std::string kWalkthrough = test::walkthroughOf("farming");

/// The sounds and particles of a run as cues: a burst followed at once by the voice that the
/// praise table pairs with it becomes "praise"; the pick-up sounds of drags and the music are
/// left out. A burst with the wrong voice stays as two separate entries and so fails the match.
/// A praise burst alone is "praise" too when a praise was spoken less than 2 s before: its
/// voice was left out on purpose, one spoken praise per burst of stars.
std::vector<std::string> cues(const std::vector<TraceLine>& lines) {
    std::vector<TraceLine> played;
    for (const TraceLine& l : lines)
        if ((l.kind == "sound" || l.kind == "particle") && l.text != "touch" && l.text != "click" &&
            l.text != "Music" && !(l.kind == "sound" && test::isInstruction(l.text)))
            played.push_back(l);
    std::vector<std::string> out;
    double lastPraise = -1e9;
    for (std::size_t i = 0; i < played.size(); ++i) {
        bool paired = false;
        if (played[i].kind == "particle" && i + 1 < played.size() && played[i + 1].kind == "sound")
            for (int r = 1; r <= 6; ++r)
                if (shell::praisePair(r) == shell::PraisePair{played[i].text, played[i + 1].text}) paired = true;
        bool burst =
            played[i].kind == "particle" && (played[i].text == "1" || played[i].text == "2" || played[i].text == "3");
        if (paired) {
            out.push_back("praise");
            lastPraise = played[i].time;
            ++i;
        } else if (burst && played[i].time - lastPraise < eng::VoiceQueue::kPraiseSpacing) {
            out.push_back("praise");
        } else {
            out.push_back(played[i].text);
        }
    }
    return out;
}

TEST(FarmingWalkthrough, BuiltGamePraisesEachStepOnceAndGoesOnToTheTruck) {
    test::TempDir prefs;
    for (int seed : {1, 7}) {
        test::SceneRun run = test::runWalkthrough("farming", prefs, std::to_string(seed));
        std::vector<TraceLine> lines = run.trace;
        auto truck = std::find_if(lines.begin(), lines.end(),
                                  [](const TraceLine& l) { return l.kind == "scene" && l.text == "drivig"; });
        bool truckScene = truck != lines.end();
        lines.erase(truck, lines.end());
        for (const TraceLine& l : lines) {
            EXPECT_NE(l.kind, "miss") << l.text;
            EXPECT_NE(l.kind, "error") << l.text;
        }
        // Digging (two strokes and a praise per hole), the digger leaving, three sowings,
        // three waterings (a praise each time the can is back), the final trees, the harvest.
        const std::vector<std::string> expected{
            "letsplay",    "4",      "shovel", "shovel",      "praise", "shovel", "shovel",      "praise", "shovel",
            "shovel",      "praise", "praise", "praise",      "praise", "praise", "showersound", "water",  "praise",
            "showersound", "water",  "praise", "showersound", "water",  "praise", "praise"};
        EXPECT_EQ(cues(lines), expected) << "seed " << seed;

        // The last press is Next, and after it the truck scene takes over.
        auto lastPress =
            std::find_if(lines.rbegin(), lines.rend(), [](const TraceLine& l) { return l.kind == "press"; });
        ASSERT_NE(lastPress, lines.rend());
        EXPECT_EQ(lastPress->text, "Next");
        ASSERT_TRUE(test::sceneFilesExist({"drivig"}));
        EXPECT_TRUE(truckScene) << run.err;
        EXPECT_EQ(run.status, 0) << run.err;
    }
}

/// The scene in a test world, played on through slices of its walkthrough.
struct Orchard : test::WalkthroughScene {
    Orchard() : WalkthroughScene(kWalkthrough) { t.world.loadSceneNow("farming"); }
    /// Index of the first action of that kind on `name` from `from` on.
    std::size_t find(app::Action::Kind kind, const std::string& name, std::size_t from = 0) const {
        for (std::size_t i = from; i < actions.size(); ++i)
            if (actions[i].kind == kind && actions[i].name == name) return i;
        ADD_FAILURE() << "no such action on " << name;
        return actions.size();
    }
    void play(const std::vector<std::string>& script) {
        std::string text;
        for (auto& l : script) text += l + "\n";
        app::WalkthroughPlayer player(app::parseWalkthrough(text, "inline"), "inline");
        while (!player.finished()) {
            ASSERT_TRUE(player.step(t.world, kDt)) << player.failure();
            t.frame(kDt);
        }
    }
    eng::Vec3 local(const std::string& name) { return t.get(name).localPosition(); }
    bool colliderOn(const std::string& name) { return t.get(name).get<eng::Collider>()->enabled; }
};

void expectAt(const eng::Vec3& p, float x, float y, const std::string& what) {
    EXPECT_NEAR(p.x, x, 1e-3) << what;
    EXPECT_NEAR(p.y, y, 1e-3) << what;
}

TEST(FarmingScene, AStartFromAnotherRoundClearsTheCountersAndNothingWaitsToBeTapped) {
    Orchard o;  // loaded, not yet started: the counters as an earlier round left them
    orchard::OrchardState& state = o.t.world.service<orchard::OrchardState>();
    state.mudcount = 3;
    state.tree1 = state.tree2 = state.tree3 = true;
    o.t.frame(kDt);
    EXPECT_EQ(state.mudcount, 0);
    EXPECT_FALSE(state.tree1 || state.tree2 || state.tree3);
    EXPECT_FALSE(o.t.get("Duger").behaviour<eng::Button>()->enabled());
    EXPECT_FALSE(o.t.get("pack").behaviour<eng::Button>()->enabled());
    EXPECT_FALSE(o.colliderOn("Box"));
    // What waits for its turn is out of the child's view.
    for (const char* name : {"Duger", "pack", "watercan", "basket"})
        EXPECT_LT(o.t.get(name).position().x, -5.69f - 0.8f) << name;
    EXPECT_LT(o.t.get("Next").position().y, -3.2f - 0.65f);
}

TEST(FarmingScene, FullPlayEndsWithTheCanGoneTheBasketAwayWithSixteenOlivesAndNextIn) {
    Orchard o;
    o.playTo(o.find(app::Action::Kind::Tap, "Next"));
    EXPECT_TRUE(o.t.of("miss").empty());

    orchard::OrchardState& state = o.t.world.service<orchard::OrchardState>();
    EXPECT_EQ(state.mudcount, 3);
    EXPECT_TRUE(state.tree1 && state.tree2 && state.tree3);

    expectAt(o.local("watercan"), -7.43f, -0.35f, "watercan");
    EXPECT_EQ(o.t.get("watercan").behaviour<orchard::farmingDrag>(), nullptr);
    expectAt(o.local("basket"), 6.92f, -1.991835f, "basket");
    expectAt(o.local("Next"), 4, -2.48f, "Next");
    EXPECT_EQ(o.t.get("tree1").get<eng::Sprite>()->image, "larg tree");
    EXPECT_EQ(o.t.get("tree2").get<eng::Sprite>()->image, "small tree");
    EXPECT_EQ(o.t.get("tree3").get<eng::Sprite>()->image, "larg tree");

    // Every olive left the trees and lies in its own place in the basket's row, in front of its
    // back and behind its front.
    EXPECT_EQ(o.t.get("Olives").childCount(), 0);
    eng::Object& basketf = o.t.get("basketf");
    EXPECT_EQ(basketf.behaviour<orchard::OliveCollect>()->count, 16);
    ASSERT_EQ(basketf.childCount(), 16);
    for (int k = 0; k < 16; ++k) {
        eng::Object& olive = basketf.child(k);
        EXPECT_EQ(olive.tag(), "Oli");
        EXPECT_FALSE(olive.get<eng::Collider>()->enabled);
        EXPECT_EQ(olive.get<eng::Sprite>()->sortingOrder, 21);
        EXPECT_NEAR(olive.localPosition().y, 1.15f, 1e-4);
        EXPECT_NEAR(olive.localPosition().x, (k + 1) * 0.09 - 0.73, 1e-4) << "olive " << k + 1;
    }
    EXPECT_LT(o.t.get("basket").get<eng::Sprite>()->sortingOrder, 21);
    EXPECT_GT(o.t.get("basketFront").get<eng::Sprite>()->sortingOrder, 21);
}

TEST(FarmingScene, TheCanGoingHomeOverSeedsNotYetWateredLeavesThemForTheChild) {
    Orchard o;
    o.playTo(o.find(app::Action::Kind::Drag, "watercan"));  // the can has just become draggable
    orchard::OrchardState& state = o.t.world.service<orchard::OrchardState>();
    ASSERT_EQ(state.mudcount, 0);
    ASSERT_TRUE(o.colliderOn("Box"));

    // The far seed first, lifted over the others; the can then flies home over both.
    o.play({"press -3.97 -1.02", "move -3.97 2.6", "wait 0.1", "move 2.6 2.6", "wait 0.1", "move 2.6 -0.6", "wait 0.1",
            "release", "until enabled Box", "wait 2"});
    EXPECT_EQ(state.mudcount, 1);
    EXPECT_TRUE(state.tree3);
    EXPECT_FALSE(state.tree1 || state.tree2);
    EXPECT_TRUE(o.colliderOn("seed1") && o.colliderOn("seed2"));
    expectAt(o.local("watercan"), -3.969474f, -1.015288f, "watercan at rest");

    // Let go away from every seed, the can springs back home and waters nothing.
    o.play({"press -3.97 -1.02", "move 4.5 2.5", "wait 0.3", "release", "wait 1"});
    EXPECT_EQ(state.mudcount, 1);
    expectAt(o.local("watercan"), -3.969474f, -1.015288f, "watercan after a miss");
}

TEST(FarmingScene, AnOliveLetGoBesideTheBasketGoesBackToItsTree) {
    Orchard o;
    o.playTo(o.find(app::Action::Kind::Drag, "Olives/1"));
    eng::Object& first = o.t.get("Olives").child(0);
    eng::Vec3 onTree = first.localPosition();
    o.play({"press -3.45 -0.45", "move -4.6 2.2", "wait 0.2", "release", "wait 0.2"});
    EXPECT_EQ(first.parent(), &o.t.get("Olives"));
    EXPECT_NEAR(first.localPosition().x, onTree.x, 1e-4);
    EXPECT_NEAR(first.localPosition().y, onTree.y, 1e-4);
    EXPECT_EQ(o.t.get("basketf").behaviour<orchard::OliveCollect>()->count, 0);
}

}  // namespace
