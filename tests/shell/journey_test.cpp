// The journey strip in the real scenes, frame by frame: which scene starts move the olive on
// and to where, how long the strip shows, that it hides under a panel; and what a finished
// journey stores.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/scene/journey_strip.h"
#include "shell/services/journey.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

using shell::Journey;
using shell::JourneyStrip;

// Plays short chains of the real scenes in a fresh world and reads the strip from its objects and
// from the logged lines.
class JourneyStripTest : public test::FrontendTest {
protected:
    /// The real scenes, `scenes` loaded one after the other as the chain would, each started
    /// (its first frame); the lines kept are those from the last one's first frame on.
    void play(const std::vector<std::string>& scenes, const std::map<std::string, int>& stored = {}) {
        // A new world for each call, holding just the given stored values, so nothing carries over
        // from an earlier chain.
        makeWorld(stored, false, OLIVE_SOURCE_DIR "/scenes");
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            // Cleared before the last load, not after it, so lines logged while that scene loads
            // and starts are kept and the hops of earlier scenes are dropped.
            if (i + 1 == scenes.size()) t->lines.clear();
            t->world.loadSceneNow(scenes[i]);
            t->frame(kDt);
        }
    }
    // Depends on the order of the children under "Journey". The check takes in the parents, so a
    // hidden parent counts as hidden too.
    bool stripShown() { return t->get("Journey").child(1).activeInHierarchy(); }
    float oliveX() { return t->get("JourneyOlive").localPosition().x; }
};

// Hops are expected when the last scene directly follows the one just played, with the break
// screen not counted as a step between them.
TEST_F(JourneyStripTest, TheOliveHopsOnlyToTheStationsOfTheSceneJustPlayed) {
    struct Row {
        const char* what;
        std::vector<std::string> scenes;
        std::vector<std::string> hops;
    };
    const Row rows[] = {
        {"the orchard's three stations", {"farming", "drivig"}, {"dig", "water", "pick"}},
        {"one station", {"washing", "oilextraction"}, {"wash"}},
        {"the break screen in between changes nothing", {"separatleaves", "break", "washing"}, {"sort"}},
        {"the journey's first scene starts it: nothing done yet", {"mainmenu", "farming"}, {}},
        {"a scene started on its own", {"packing"}, {}},
        {"a scene skipped", {"farming", "washing"}, {}},
        {"Replay from the closing scene", {"packing", "final", "farming"}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        play(r.scenes);
        // Every row waits as long as a strip with three hops would take, so the rows that expect
        // none leave time for a wrong hop to appear.
        frames(static_cast<int>(JourneyStrip::showSeconds(3) * 60));
        EXPECT_EQ(t->of("journey"), r.hops);
        // Renews the fixture by hand between rows; GoogleTest itself does this only between tests.
        TearDown();
        SetUp();
    }
}

TEST_F(JourneyStripTest, TheStripShowsForAboutTwoSecondsAndTheOliveEndsOnTheStationJustDone) {
    play({"separatleaves", "washing"});
    EXPECT_TRUE(stripShown());
    EXPECT_NEAR(oliveX(), JourneyStrip::slotX(4), 1e-4) << "it starts on the station before";
    EXPECT_TRUE(t->of("journey").empty()) << "the strip drops in first";

    // The cast drops any part of a frame, so one more is added to get past the slide, where the
    // first hop begins.
    frames(static_cast<int>(JourneyStrip::kSlideSeconds * 60) + 1);
    EXPECT_EQ(t->of("journey"), std::vector<std::string>{"sort"});
    EXPECT_EQ(count("sound", "journeyhop"), 1);
    EXPECT_EQ(t->get("Station5").get<eng::Sprite>()->color.a, 1);
    EXPECT_LT(t->get("Station6").get<eng::Sprite>()->color.a, 1);

    // Half a second for the hop from slot 4 to slot 5 to finish.
    frames(30);
    EXPECT_NEAR(oliveX(), JourneyStrip::slotX(5), 1e-4);
    EXPECT_TRUE(stripShown());
    const float shown = JourneyStrip::showSeconds(1);
    EXPECT_LE(shown, 2.5f);
    // Waits the full showing time on top of the frames already run, so the strip is well past its
    // end.
    frames(static_cast<int>(shown * 60));
    EXPECT_FALSE(stripShown());
}

TEST_F(JourneyStripTest, ItHidesUnderAPanelAndComesBackWhenItCloses) {
    play({"farming", "drivig"});
    frames(10);
    ASSERT_TRUE(stripShown());
    t->build(nlohmann::json::array({{{"name", "Panel"}, {"modal", {{"order", 500}}}}}));
    frames(2);
    ASSERT_NE(t->world.topModal(), nullptr);
    EXPECT_FALSE(stripShown());
    t->get("Panel").setActive(false);
    frames(2);
    EXPECT_EQ(t->world.topModal(), nullptr);
    EXPECT_TRUE(stripShown());
    // The strip's clock must have run while it was hidden: all three hops are logged, in order, by
    // the end of these frames.
    frames(120);
    EXPECT_EQ(t->of("journey"), (std::vector<std::string>{"dig", "water", "pick"}))
        << "the hops went on under the panel";
}

TEST_F(JourneyStripTest, AFinishedJourneyAddsItsBottleAndAFullShelfLetsTheOldestGo) {
    std::map<std::string, int> full{{"journeys", 8}, {"journeyLabel", 2}, {"shelf", 8}};
    // Fills the shelf with 2, 3, 4, 1, 2, 3, 4, 1, so that a shift by one place can be seen.
    for (int i = 1; i <= 8; ++i) full["shelf" + std::to_string(i)] = i % 4 + 1;
    play({"packing", "final"}, full);
    Journey::State s = Journey::load(t->world);
    EXPECT_EQ(s.journeys, 9);
    EXPECT_EQ(s.station, 0);
    EXPECT_EQ(s.label, Journey::None) << "the next journey chooses afresh";
    // The oldest bottle, the leading 2, is gone and the stored label 2 stands at the end; the
    // shelf still holds eight.
    EXPECT_EQ(s.shelf, (std::vector<int>{3, 4, 1, 2, 3, 4, 1, 2}));
    EXPECT_EQ(t->of("shelf"), std::vector<std::string>{"8"});
}

}  // namespace
