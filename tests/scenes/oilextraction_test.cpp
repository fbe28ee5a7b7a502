// The oil-extraction scene "oilextraction" played through its real scene data: the hopper,
// the valves one after another with the tanks, needles and arrow they drive, and a whole play
// of the shipped walkthrough by the built game.

#include <algorithm>

#include <gtest/gtest.h>

#include "app/walkthrough.h"
#include "engine/core/button.h"
#include "factory/oilmaking.h"
#include "factory/putting_olive.h"
#include "shell/scene/scene_objects.h"
#include "tests/support/scene_files.h"
#include "tests/support/scene_run.h"

namespace test {
namespace {

// Drives the oil-extraction scene from two sides. The fixture loads the real scene data into an
// in-process world and runs one frame; its tests then feed in walkthrough lines and read hopper,
// valves, tanks and arrow straight from the live objects. The test outside the fixture runs the
// whole walkthrough through the built game and judges only the trace it prints. The steps build on
// each other: valve 1 needs three olives in the hopper, and each later valve needs the one before
// it.
class OilScene : public ::testing::Test {
protected:
    void SetUp() override {
        t.world.loadSceneNow("oilextraction");
        t.frame();
    }
    void play(const std::string& script) { playLines(t, script); }
    // The olives start with their colliders off, so the script waits for olive1 before the first
    // drag.
    void fillHopper() { play("until enabled olive1\ndrag olive3 Box\ndrag olive1 Box\ndrag olive2 Box\n"); }
    bool valveOn(int n) { return t.get("valve" + std::to_string(n)).behaviour<eng::Button>()->enabled(); }
    std::vector<bool> valves() { return {valveOn(1), valveOn(2), valveOn(3), valveOn(4)}; }
    float alpha(const std::string& name) { return t.get(name).get<eng::Sprite>()->color.a; }
    // A tank's fill is its material's local y scale: 0 is empty, and the full play ends at 1, 0.7,
    // 0.8 and 1 for tanks 1 to 4.
    float level(int n) { return t.get("material" + std::to_string(n)).localScale().y; }
    eng::Vec3 arrowAt() { return t.get("Arrow").position(); }
    /// The arrow stands at (x, y), bobbing up to 0.2 below it.
    void expectArrowAt(float x, float y) {
        // For y = 0.6 the accepted heights run from 0.399 to 0.601, so the check holds at whatever
        // point of the bob the test stops.
        EXPECT_NEAR(arrowAt().x, x, 1e-3);
        EXPECT_LE(arrowAt().y, y + 1e-3);
        EXPECT_GE(arrowAt().y, y - 0.2f - 1e-3);
    }
    int inHopper() { return t.get("Box").behaviour<factory::PuttingOlive>()->count; }
    factory::Oilmaking& script() { return *t.get("OilExtraction").behaviour<factory::Oilmaking>(); }

    TestWorld t{OLIVE_SOURCE_DIR "/scenes"};
};

TEST_F(OilScene, StartsWithTheValvesOffAndTheTanksEmpty) {
    EXPECT_EQ(valves(), (std::vector<bool>{false, false, false, false}));
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(level(n), 0);
    EXPECT_EQ(alpha("ani1"), 0);
    EXPECT_FALSE(t.get("pressure").get<eng::Animator>()->enabled);
    EXPECT_FALSE(t.get("material3").get<eng::Animator>()->enabled);
    for (int i = 1; i <= 3; ++i) {
        // The hopper goes by the tag "Put", and the disabled collider keeps an olive from being
        // picked up before its time.
        eng::Object& olive = t.get("olive" + std::to_string(i));
        EXPECT_EQ(olive.tag(), "Put");
        EXPECT_FALSE(olive.get<eng::Collider>()->enabled);
    }
}

TEST_F(OilScene, AllThreeOlivesFallToOneSpotAndTheThirdStartsThePress) {
    // Olive 1 goes in last here, so the press has to start on the count of three and not on a
    // particular olive.
    play("until enabled olive1\ndrag olive2 Box\ndrag olive3 Box\n");
    EXPECT_EQ(inHopper(), 2);
    EXPECT_FALSE(valveOn(1)) << "two olives are not enough";
    EXPECT_FALSE(t.get("machine1").get<eng::SpriteAnimator>()->playing);
    play("drag olive1 Box\nwait 1.6\n");
    EXPECT_EQ(inHopper(), 3);
    for (int i = 1; i <= 3; ++i) {
        eng::Object& olive = t.get("olive" + std::to_string(i));
        EXPECT_NEAR(olive.localPosition().x, 6.09f, 1e-3);
        EXPECT_NEAR(olive.localPosition().y, -1.17f, 1e-3);
        EXPECT_EQ(olive.get<eng::Sprite>()->sortingOrder, 6) << "behind the front of the press";
    }
    EXPECT_TRUE(t.get("machine1").get<eng::SpriteAnimator>()->playing);
    EXPECT_EQ(valves(), (std::vector<bool>{true, false, false, false}));
    expectArrowAt(2.51f, 0.6f);
    EXPECT_EQ(alpha("Arrow"), 1);
    EXPECT_TRUE(t.of("miss").empty());
}

TEST_F(OilScene, AnObjectNotTaggedPutPassesThroughTheHopper) {
    play("until enabled olive1\n");
    // The arrow is shown by hand first; if it were still hidden, the alpha check below could not
    // tell whether the hopper had touched it.
    shell::showSprite(t.get("Arrow"));
    t.build(R"([{"name": "Pebble", "tag": "Place", "position": [-3, 2], "collider": {"size": [0.5, 0.5, 1]}}])"_json);
    t.get("Pebble").setPosition(t.get("Box").position());
    t.advance(0.2f);
    EXPECT_EQ(inHopper(), 0);
    EXPECT_EQ(alpha("Arrow"), 1);
    auto bursts = t.of("particle");
    EXPECT_EQ(std::count(bursts.begin(), bursts.end(), "1"), 0);
}

// Each valve enables only the next; the arrow moves on, drawn upside down from valve 1 on.
TEST_F(OilScene, TheValvesOpenInTurnAndFillTheTanks) {
    fillHopper();
    play("until enabled valve1\ntap valve1\n");
    EXPECT_EQ(valves(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(t.get("Arrow").localScale().y, -1);
    expectArrowAt(8.11f, 0.84f);
    play("wait 2.6\n");
    EXPECT_NEAR(t.get("Main Camera").position().x, 12.8f, 1e-3);

    play("tap valve2\nwait 2.2\n");
    EXPECT_EQ(alpha("ani1"), 1);
    EXPECT_TRUE(t.get("ani1").get<eng::SpriteAnimator>()->playing);
    EXPECT_FALSE(valveOn(3)) << "valve 3 waits for the pressure";
    // This makes 6.2 s since valve 2 was tapped. At 2.2 s valve 3 was still off; by now tanks 1 to
    // 3 have settled and the pressure has switched it on.
    play("wait 4\n");
    EXPECT_NEAR(level(1), 1, 1e-3);
    EXPECT_NEAR(level(2), 0.7f, 1e-3);
    EXPECT_NEAR(level(3), 0.8f, 1e-3);
    EXPECT_EQ(level(4), 0);
    EXPECT_TRUE(t.get("pressure").get<eng::Animator>()->enabled);
    EXPECT_TRUE(t.get("material3").get<eng::Animator>()->enabled);
    EXPECT_EQ(valves(), (std::vector<bool>{false, false, true, false}));
    expectArrowAt(10.22f, -2.05f);

    play("tap valve3\nwait 6.1\n");
    EXPECT_NEAR(level(4), 1, 1e-3);
    EXPECT_EQ(valves(), (std::vector<bool>{false, false, false, true}));
    expectArrowAt(12.49f, -2.59f);
    EXPECT_EQ(t.get("Arrow").localScale().y, -1) << "still upside down";
    EXPECT_EQ(alpha("Arrow"), 1);

    play("tap valve4\nwait 3.6\n");
    EXPECT_EQ(valves(), (std::vector<bool>{false, false, false, false}));
    EXPECT_NEAR(t.get("Main Camera").position().x, 12.8f, 1e-3);
    EXPECT_NEAR(t.get("Next").localPosition().x, 17.15f, 1e-3);
    EXPECT_NEAR(t.get("Next").localPosition().y, -2.48f, 1e-3);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(t.of("miss").empty()) << t.of("miss").front();
}

// A valve numbered outside 1 to 4 turns and switches itself off, and nothing else happens.
TEST_F(OilScene, AValveWithAnotherNumberOnlyTurnsAndSwitchesOff) {
    // The name has to be "valve" plus the number, because valveOn(7) looks the object up that way.
    t.build(
        R"([{"name": "valve7", "position": [0, 2], "collider": {}, "behaviours": [{"class": "Button", "ObjectNumber": 7}]}])"_json);
    t.frame();
    // With the arrow switched on beforehand, its alpha of 0 at the end shows that the call hides
    // it even for an unknown number.
    shell::showSprite(t.get("Arrow"));
    // Drops the lines traced so far, so the sound and particle checks see only what the valve call
    // causes.
    t.lines.clear();
    script().ValveBtnz(7);
    t.advance(2.5f);
    EXPECT_EQ(t.of("sound"), std::vector<std::string>{"valvesound"});
    EXPECT_TRUE(t.of("particle").empty());
    EXPECT_EQ(alpha("Arrow"), 0);
    EXPECT_FALSE(valveOn(7));
    // Two full turns added to -710 give 10, the angle the valve comes to rest at.
    EXPECT_NEAR(t.get("valve7").eulerAngles().z, 10, 1e-2) << "-710 degrees turns the short way, to 10";
    EXPECT_EQ(valves(), (std::vector<bool>{false, false, false, false}));
    EXPECT_NEAR(t.get("Main Camera").position().x, 0, 1e-3);
    EXPECT_TRUE(t.of("miss").empty());
}

// --- The whole scene as the built game plays it ---

TEST(OilPlay, TheWalkthroughPlaysToNextWithTheVoicesInOrder) {
    TempDir prefs;
    // The last argument is the random seed; fixing it keeps the praise draws the same from run to
    // run.
    SceneRun run = runWalkthrough("oilextraction", prefs, "3");
    std::vector<std::string> lines = run.withoutTimes();
    auto next = std::find(lines.begin(), lines.end(), "scene fillingbottel");
    ASSERT_TRUE(test::sceneFilesExist({"fillingbottel"}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_NE(next, lines.end());
    // The trace may go on into the next scene, so the counts below take only the lines before the
    // change.
    std::vector<std::string> own(lines.begin(), next);
    EXPECT_EQ(std::count_if(own.begin(), own.end(), [](auto& l) { return l.rfind("miss", 0) == 0; }), 0);
    EXPECT_EQ(std::count(own.begin(), own.end(), "press Next"), 1);
    EXPECT_EQ(std::count(own.begin(), own.end(), "sound valvesound"), 4);

    // Three random praise cues for the hopper, then valve 1, the pressure, valve 4 (one burst,
    // two voices) and Next: every burst plays; of the eight voices, one that comes within 2 s
    // of the praise before is left out.
    std::vector<const TraceLine*> bursts, voices;
    for (const TraceLine& l : run.trace) {
        if (l.kind == "scene" && l.text == "fillingbottel") break;
        if (l.kind == "particle" && (l.text == "1" || l.text == "2" || l.text == "3")) bursts.push_back(&l);
        for (const char* v : {"amazing", "hurrah", "rbest", "goodwork", "nicework", "didit"})
            if (l.kind == "sound" && l.text == v) voices.push_back(&l);
    }
    // Three for the hopper and one each for valve 1, the pressure, valve 4 and Next make 7. Voices
    // get only a lower bound, since the 2 s rule can drop some.
    EXPECT_EQ(bursts.size(), 7u);
    ASSERT_GE(voices.size(), 4u);
    for (std::size_t i = 0; i < voices.size(); ++i) {
        // Times are compared exactly because a burst and its voice come in the same frame. Several
        // voices may match one burst, which valve 4 needs.
        EXPECT_TRUE(std::any_of(bursts.begin(), bursts.end(), [&](auto* b) { return b->time == voices[i]->time; }))
            << voices[i]->text << " at " << voices[i]->time << " comes with its burst";
        if (i > 0) {
            EXPECT_GE(voices[i]->time - voices[i - 1]->time, 2.0 - 1e-3) << voices[i]->text;
        }
    }
}

}  // namespace
}  // namespace test
