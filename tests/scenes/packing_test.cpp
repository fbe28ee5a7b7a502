// The packing scene "packing": its walkthrough played by the built game (the log lines, the
// praise cues and the scene Next loads, in order) and the same play in process, to see where
// every bottle and the box end up; plus the box trigger's counting on small fixtures.

#include <gtest/gtest.h>

#include <set>

#include "app/walkthrough.h"
#include "engine/core/button.h"
#include "factory/pack.h"
#include "factory/packing.h"
#include "shell/drag/leaves_drag.h"
#include "shell/effects/motion_effect.h"
#include "shell/scene/cues.h"
#include "shell/scene/scene_objects.h"
#include "tests/support/scene_run.h"

namespace test {
namespace {

// Checks the packing of six bottles, the box and the door up to the scene change. For the built
// game, story() boils the trace down to a list of steps that must equal expectedStory() exactly,
// whatever the seed. The PackingScene fixture replays the same walkthrough in process but cuts it
// off at a chosen object, so a test can inspect colliders, buttons and positions in mid-play. The
// last test leaves the scene out and moves a pebble through a bare trigger to pin down the
// counting.
const std::string kWalkthrough = walkthroughOf("packing");

bool isPraisePair(const std::string& burst, const std::string& voice) {
    // Both halves must match the same row, so a burst followed by a voice from another row is not
    // a pair.
    for (int r = 1; r <= 6; ++r)
        if (shell::praisePair(r) == shell::PraisePair{burst, voice}) return true;
    return false;
}

/// The trace as the steps of the scene: log lines, presses and releases, scene changes, and
/// bursts, a praise burst with its voice in the same frame becoming "praise" (or "bad praise"
/// when the two are not a pair of the praise table). Stops after the first scene change.
std::vector<std::string> story(const std::vector<TraceLine>& trace) {
    static const std::set<std::string> voices{"amazing", "hurrah", "rbest", "goodwork", "nicework", "didit"};
    std::vector<std::string> out;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const TraceLine& l = trace[i];
        if (l.kind == "log" || l.kind == "press" || l.kind == "release") out.push_back(l.kind + " " + l.text);
        if (l.kind == "miss") out.push_back("miss " + l.text);
        // Burst "4" is left out of the story, so it may appear anywhere without upsetting the
        // comparison.
        if (l.kind == "particle" && l.text != "4") {
            // The voice has to be the very next trace line. The bounds test comes first, so a
            // burst that ends the trace reads nothing past it and counts as unvoiced.
            bool voiced = i + 1 < trace.size() && trace[i + 1].kind == "sound" && voices.count(trace[i + 1].text);
            // An unvoiced burst keeps its number, which is how the box and the door appear in the
            // expected story as "particle 2" and "particle 3".
            if (!voiced) out.push_back("particle " + l.text);
            else
                out.push_back(isPraisePair(l.text, trace[i + 1].text)
                                  ? "praise"
                                  : "bad praise " + l.text + "/" + trace[i + 1].text);
        }
        if (l.kind == "scene") {
            out.push_back("scene " + l.text);
            // The opening "scene packing" is recorded without ending the loop; the first scene
            // with another name is the last entry.
            if (l.text != "packing") break;
        }
    }
    return out;
}

std::vector<std::string> expectedStory() {
    std::vector<std::string> s{"scene packing", "log count value in BeltWork Function1"};
    // The belt's number runs one ahead of the bottle's: Function1 is logged at the start, bottle 1
    // brings Function2 and bottle 6 brings Function7. The whole list has 2 + 6 * 7 + 9 = 53
    // entries.
    for (int k = 1; k <= 6; ++k) {
        std::string n = std::to_string(k);
        // The release comes after the pack line because the box takes the bottle while it is still
        // held. The std::string wrappers give every element one type, which a braced list in a
        // range-for needs.
        for (std::string line : {"press bottel" + n, "log bcount value" + n, "log Trigger Enter in top" + n,
                                 std::string("log Trigger Enter in pack"), "release bottel" + n,
                                 "log count value in BeltWork Function" + std::to_string(k + 1), std::string("praise")})
            s.push_back(line);
    }
    for (const char* line : {"press Box", "release Box", "particle 2", "press door", "release door", "particle 3",
                             "press Next", "release Next", "scene final"})
        s.push_back(line);
    return s;
}

TEST(PackingWalkthrough, PlaysToFinalWithEveryLogLineAndPraiseInOrder) {
    for (const char* seed : {"1", "7", "2024"}) {  // different praise draws
        SCOPED_TRACE(std::string("seed ") + seed);
        // A new preferences folder for each seed keeps one run's stored values out of the next.
        TempDir prefs;
        SceneRun run = runWalkthrough("packing", prefs, seed);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(story(parseTrace(run.out)), expectedStory());
    }
}

// --- The same play in process, stopped before Next, to look at the scene it leaves ---

class PackingScene : public ::testing::Test {
protected:
    TestWorld t{OLIVE_SOURCE_DIR "/scenes"};
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override { t.world.loadSceneNow("packing"); }

    /// Plays the scene's walkthrough up to, not including, its first tap or drag of `stopAt`
    /// (a wait until it is enabled still runs).
    void playUntil(const std::string& stopAt) {
        // Each call loads the walkthrough again and plays it from its first action. A second call
        // in the same test therefore repeats the opening steps on the world as the first call left
        // it.
        std::vector<app::Action> actions = app::loadWalkthrough(kWalkthrough);
        auto cut = std::find_if(actions.begin(), actions.end(), [&](const app::Action& a) {
            return a.name == stopAt && a.kind != app::Action::Kind::UntilEnabled;
        });
        // If no action matches stopAt, cut is the end, nothing is erased and the whole walkthrough
        // plays.
        actions.erase(cut, actions.end());
        app::WalkthroughPlayer player(std::move(actions), kWalkthrough);
        // The cap of 7200 frames is 120 s of scene time, so a walkthrough that never finishes
        // fails the test and does not hang it.
        for (int frames = 0; !player.finished() && frames < 60 * 120; ++frames) {
            // The player acts first and the frame then advances by the same time step, so each
            // input is handled in the frame that follows it. The fatal assertions require this
            // helper to return void.
            ASSERT_TRUE(player.step(t.world, kDt)) << player.failure();
            t.frame(kDt);
        }
        ASSERT_TRUE(player.finished());
    }
    eng::Object& any(const std::string& name) {
        // Searches the world's full object list, which also has to yield BoxOpen, inactive by the
        // end of the play. An unknown name throws, so callers always get a real object.
        for (eng::Object* o : t.world.objects())
            if (o->name() == name) return *o;
        throw eng::MissingObject(name);
    }
    float alpha(const std::string& name) { return any(name).get<eng::Sprite>()->color.a; }
    bool colliderOn(const std::string& name) { return any(name).get<eng::Collider>()->enabled; }
    std::set<std::string> pickable() {
        std::set<std::string> on;
        for (int k = 1; k <= 6; ++k)
            if (colliderOn("bottel" + std::to_string(k))) on.insert("bottel" + std::to_string(k));
        return on;
    }
};

TEST_F(PackingScene, EveryBottleLandsInTheBoxAndItsSlotShowsAndTheTruckLeavesWithTheBox) {
    playUntil("Next");
    // Gives the truck and the Next button time to reach the resting places checked below.
    t.advance(3.2f);
    EXPECT_TRUE(t.of("miss").empty());
    eng::Object& box = any("Box");
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        eng::Object& bottle = any("bottel" + std::to_string(k));
        EXPECT_EQ(bottle.parent(), &box);
        // All six bottles end at the same spot inside the box and turn invisible; what the player
        // sees packed are the separate slot sprites b1 to b6.
        EXPECT_NEAR(bottle.localPosition().x, -0.29f, 1e-4);
        EXPECT_NEAR(bottle.localPosition().y, 0.34f, 1e-4);
        EXPECT_EQ(bottle.get<eng::Sprite>()->sortingOrder, 19);
        EXPECT_EQ(alpha(bottle.name()), 0);
        EXPECT_FALSE(colliderOn(bottle.name()));
        EXPECT_EQ(bottle.behaviour<shell::leaves_Drag>(), nullptr);
        EXPECT_EQ(alpha(shell::numbered("b", k)), 1);
    }
    // The belt counts from 1 and moves on once per bottle, so it ends at 7, while the box's bcount
    // is the plain number of entries, 6.
    EXPECT_EQ(t.get("Packing").behaviour<factory::packing>()->count, 7);
    EXPECT_EQ(any("Boxf").behaviour<factory::Pack>()->bcount, 6);
    EXPECT_FALSE(colliderOn("Boxf"));
    EXPECT_FALSE(any("BoxOpen").activeSelf());

    eng::Object& truck = t.get("Truck");
    eng::Object& closed = t.get("boxClose");
    EXPECT_EQ(closed.parent(), &truck);
    EXPECT_NEAR(closed.localPosition().x, 0, 1e-4);
    EXPECT_NEAR(closed.localPosition().y, 0, 1e-4);
    EXPECT_EQ(alpha("boxClose"), 1);
    EXPECT_NEAR(truck.localPosition().x, 13.0f, 1e-4);
    EXPECT_NEAR(truck.localPosition().y, -0.08f, 1e-4);
    for (const char* wheel : {"backtire", "fronttire"}) {
        EXPECT_NE(shell::findMotion(t.get(wheel), "LoopRotate"), nullptr);
        EXPECT_EQ(shell::findMotion(t.get(wheel), "Rootate"), nullptr);
    }
    EXPECT_EQ(alpha("door"), 0);
    EXPECT_FALSE(t.get("door").behaviour<eng::Button>()->enabled());
    EXPECT_EQ(alpha("Arrow"), 0);
    EXPECT_NEAR(t.get("Next").localPosition().x, 4, 1e-3);
    EXPECT_NEAR(t.get("Next").localPosition().y, shell::kNextRestY, 1e-3);
}

TEST_F(PackingScene, OnlyTheBottleWhoseTurnItIsCanBePickedUp) {
    EXPECT_TRUE(pickable().empty());  // while the truck arrives
    // Bottle 1 is packed by now, and the wait for bottle 2 has already run, so its collider is on
    // although nobody has touched it.
    playUntil("bottel2");
    EXPECT_EQ(pickable(), std::set<std::string>{"bottel2"});
    t.advance(0.2f);
    EXPECT_FALSE(t.get("Box").behaviour<eng::Button>()->enabled());
}

TEST_F(PackingScene, TheBoxButtonAndThenTheDoorArmOnlyAfterTheLastBottle) {
    playUntil("Box");
    EXPECT_TRUE(t.get("Box").behaviour<eng::Button>()->enabled());
    EXPECT_EQ(alpha("Arrow"), 1);
    EXPECT_FALSE(t.get("door").behaviour<eng::Button>()->enabled());
    EXPECT_TRUE(pickable().empty());

    eng::Vec3 boxAt = t.get("Box").position();
    // Press and release each get a frame of their own, so the button sees a complete tap.
    t.pointer(eng::PointerEvent::Type::Down, boxAt.x, boxAt.y + 0.2f);
    t.frame();
    t.pointer(eng::PointerEvent::Type::Up, boxAt.x, boxAt.y + 0.2f);
    t.frame();
    EXPECT_FALSE(t.get("Box").behaviour<eng::Button>()->enabled());
    EXPECT_EQ(alpha("Arrow"), 0);  // the box closed; the arrow waits for the door
    // The two checks bracket the delay: nothing at about 3.3 s after the tap, door and arrow ready
    // at about 3.6 s.
    t.advance(3.3f);
    EXPECT_EQ(alpha("Arrow"), 0);
    t.advance(0.3f);
    EXPECT_TRUE(t.get("door").behaviour<eng::Button>()->enabled());
    EXPECT_EQ(alpha("Arrow"), 1);
    eng::Vec3 arrow = t.get("Arrow").position();
    EXPECT_NEAR(arrow.x, 0.71f, 1e-3);
    EXPECT_LE(arrow.y, 0.49f + 1e-3);  // bobbing down from its place over the door
    EXPECT_GE(arrow.y, 0.29f - 1e-3);
}

TEST_F(PackingScene, TheSlotShownFollowsTheEntriesNotTheBottleNumber) {
    playUntil("bottel1");  // bottle 1 waits at the pick-up point
    t.build({{{"name", "Stray"},
              {"tag", "crate"},
              {"position", {20, 20}},
              {"collider", {{"size", {0.3, 0.3, 1}}}},
              {"body", nlohmann::json::object()}}});
    // The stray becomes entry 1: it is counted and logged, but without the "pack" line. Bottle 1
    // is then entry 2, so slot b2 shows and b1 stays hidden.
    t.get("Stray").setPosition(any("Boxf").position());
    t.advance(0.1f);
    playUntil("bottel2");
    std::vector<std::string> logs = t.of("log");
    std::vector<std::string> box(std::find(logs.begin(), logs.end(), "bcount value1"), logs.end());
    // Removes the belt's own lines. The match is at the start of the line only, so "bcount value1"
    // stays.
    box.erase(
        std::remove_if(box.begin(), box.end(), [](const std::string& l) { return l.rfind("count value", 0) == 0; }),
        box.end());
    EXPECT_EQ(box, (std::vector<std::string>{"bcount value1", "Trigger Enter in top1", "bcount value2",
                                             "Trigger Enter in top2", "Trigger Enter in pack"}));
    EXPECT_EQ(alpha("b1"), 0);
    EXPECT_EQ(alpha("b2"), 1);
}

// --- The box trigger on small fixtures ---

TEST(PackTrigger, CountsEveryEntryButTakesInOnlyOnBoxfAndClosesAfterSix) {
    struct Case {
        std::string trigger;
        int entries;
        std::vector<std::string> lastLogs;
        bool openAfter;
    };
    // Another name than Boxf only counts. Five entries leave Boxf open and the sixth switches its
    // collider off, which fixes the limit from both sides.
    const std::vector<Case> cases{
        {"Tray", 1, {"bcount value1"}, true},
        {"Boxf", 5, {"bcount value5", "Trigger Enter in top5"}, true},
        {"Boxf", 6, {"bcount value6", "Trigger Enter in top6"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger + " x" + std::to_string(c.entries));
        TestWorld t;
        t.build({{{"name", c.trigger}, {"collider", {{"size", {1, 1, 1}}}}, {"behaviours", {{{"class", "Pack"}}}}},
                 {{"name", "Pebble"},
                  {"tag", "stone"},
                  {"position", {5, 0}},
                  {"collider", {{"size", {0.2, 0.2, 1}}}},
                  {"body", nlohmann::json::object()}}});
        t.frame();
        eng::Object& pebble = t.get("Pebble");
        // The trigger counts entries, not time spent inside, so the pebble needs a frame outside
        // before it can count again.
        for (int i = 0; i < c.entries; ++i) {  // in and out again
            pebble.setPosition({0, 0, 0});
            t.frame();
            pebble.setPosition({5, 0, 0});
            t.frame();
        }
        std::vector<std::string> logs = t.of("log");
        // Without this check, stepping back from the end of a shorter log would run past its
        // beginning.
        ASSERT_GE(logs.size(), c.lastLogs.size());
        EXPECT_EQ(std::vector<std::string>(logs.end() - static_cast<long>(c.lastLogs.size()), logs.end()), c.lastLogs);
        EXPECT_EQ(t.get(c.trigger).get<eng::Collider>()->enabled, c.openAfter);
        EXPECT_EQ(pebble.parent(), nullptr);  // a stone is never taken in
        EXPECT_TRUE(t.of("miss").empty());
    }
}

}  // namespace
}  // namespace test
