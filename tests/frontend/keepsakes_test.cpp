// What the child's journeys leave on the real title screen: the trees on the hill, the shelf of
// its own bottles with the labels it chose, the strip showing how far the journey under way has
// come, and what a broken store or "Start afresh" leaves of them.

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/button.h"
#include "frontend/mob_ads_network.h"
#include "shell/services/journey.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/frontend/gate_taps.h"

namespace {

using shell::Journey;

class KeepsakesTest : public test::FrontendTest {
protected:
    /// The title of a later visit (the notice and the consent answered) with `stored`.
    test::TestWorld& titleWith(std::map<std::string, int> stored) {
        stored.insert({{"PRIVACY", 1}, {"ConsentSet", 0}});
        return title(stored, false);
    }
    int treesShown() {
        int n = 0;
        for (int i = 1; i <= Journey::kTreesShown; ++i)
            n += t->get("ChildTree" + std::to_string(i)).get<eng::Sprite>()->color.a == 1;
        return n;
    }
    float treeScale() { return t->get("ChildTree1").localScale().x; }
    /// The labels of the bottles on the shelf, as their stickers show them; "?" for a bottle
    /// that shows no label.
    std::vector<std::string> bottlesShown() {
        std::vector<std::string> labels;
        for (int i = 1; i <= Journey::kShelfSize; ++i) {
            eng::Object* bottle = t->world.find("ShelfBottle" + std::to_string(i));
            if (!bottle) continue;
            auto* sticker = t->get("ShelfLabel" + std::to_string(i)).get<eng::Sprite>();
            labels.push_back(sticker->color.a == 1 ? sticker->image : "?");
        }
        return labels;
    }
    bool stripShown() {
        eng::Object* row = t->world.find("JourneyRow");
        return row && row->activeInHierarchy();
    }
    float oliveX() { return t->get("JourneyOlive").localPosition().x; }
    float slotX(int slot) { return (static_cast<float>(slot) - 5) * 0.78f; }
};

TEST_F(KeepsakesTest, TheTitleShowsATreePerJourneyAndEveryBottleWithItsLabel) {
    struct Row {
        const char* what;
        std::map<std::string, int> stored;
        int trees;
        float scale;
        std::vector<std::string> bottles;
    };
    const Row rows[] = {
        {"a first visit: an empty hill and shelf", {}, 0, 1, {}},
        {"one journey", {{"journeys", 1}, {"shelf", 1}, {"shelf1", 2}}, 1, 1, {"heart"}},
        {"five journeys fill the hill",
         {{"journeys", 5}, {"shelf", 5}, {"shelf1", 1}, {"shelf2", 2}, {"shelf3", 3}, {"shelf4", 4}, {"shelf5", 1}},
         5,
         1,
         {"sun", "heart", "star", "flower", "sun"}},
        {"more journeys make the trees bigger",
         {{"journeys", 7}, {"shelf", 2}, {"shelf1", 3}, {"shelf2", 3}},
         5,
         1.16f,
         {"star", "star"}},
        {"however many, the trees stop growing", {{"journeys", 900}}, 5, 1.5f, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        titleWith(r.stored);
        frames(2);
        EXPECT_EQ(treesShown(), r.trees);
        EXPECT_NEAR(treeScale(), r.scale, 1e-4);
        EXPECT_EQ(bottlesShown(), r.bottles);
        EXPECT_EQ(t->of("shelf"), std::vector<std::string>{std::to_string(r.bottles.size())});
        EXPECT_TRUE(t->of("error").empty());
        TearDown();
        SetUp();
    }
}

TEST_F(KeepsakesTest, ATapOnABottleSparklesAndSaysYouMadeThis) {
    titleWith({{"journeys", 1}, {"shelf", 1}, {"shelf1", 4}});
    frames(200);  // the title and Play have come in; the strip has nothing to say
    t->lines.clear();
    tap("ShelfBottle1");
    frames(120);
    EXPECT_EQ(count("particle", "ShelfSparkle"), 1);
    EXPECT_EQ(count("sound", "madethis"), 1);
    EXPECT_EQ(count("sound", "ShelfBottle1"), 1);  // its own little sound
    EXPECT_TRUE(t->of("press").size() == 1 && t->of("press")[0] == "ShelfBottle1");
}

TEST_F(KeepsakesTest, TheTitlesStripShowsHowFarTheJourneyHasComeAndNeverOverAPanel) {
    titleWith({{"journeyStation", 4}});
    frames(2);
    EXPECT_TRUE(stripShown());
    EXPECT_NEAR(oliveX(), slotX(4), 1e-4);
    EXPECT_EQ(t->get("Station4").get<eng::Sprite>()->color.a, 1);
    EXPECT_LT(t->get("Station5").get<eng::Sprite>()->color.a, 1);
    EXPECT_TRUE(t->of("journey").empty()) << "the title moves the olive nowhere";
    TearDown();
    SetUp();

    // A first run: the privacy notice, then the "For grown-ups" gate and the consent panel,
    // cover the title.
    title({}, false);
    frames(2);
    EXPECT_FALSE(stripShown());
    tap("NoticeOk");
    frames(2);
    EXPECT_FALSE(stripShown());
    ASSERT_TRUE(answerGate(*t));
    frames(2);
    EXPECT_FALSE(stripShown());
    tap("ConsentDecline");
    frames(2);
    EXPECT_TRUE(stripShown());
}

TEST_F(KeepsakesTest, TheTitlesStripGivesWayToTheBannerWhereItWouldLieUnderIt) {
    struct Row {
        const char* what;
        int width, height;
        bool shownWithBanner;
    };
    // The banner sits at the window's top edge, as a real one does, on every shape; so does
    // the strip.
    const Row rows[] = {{"a 20:9 phone: the banner holds the top", 2400, 1080, false},
                        {"a 4:3 tablet: the banner holds the window's top, above the view", 1024, 768, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        title({{"PRIVACY", 1}, {"ConsentSet", 0}}, true);
        t->world.setViewport(eng::Viewport::fit(static_cast<float>(r.width), static_cast<float>(r.height)));
        sdk->finishInitialize();
        frames(2);
        EXPECT_TRUE(stripShown()) << "no banner yet";
        sdk->fillLast(frontend::ads::AdKind::Banner);
        frames(3);
        EXPECT_EQ(stripShown(), r.shownWithBanner);
        frontend::MobAdsNetwork::kept(t->world)->HideBanner();  // as the title's loading bar ends
        frames(2);
        EXPECT_TRUE(stripShown());
        TearDown();
        SetUp();
    }
}

TEST_F(KeepsakesTest, StartAfreshInTheParentsCornerAsksAgainThenClearsEverything) {
    titleWith(
        {{"journeys", 3}, {"journeyStation", 6}, {"journeyLabel", 2}, {"shelf", 2}, {"shelf1", 1}, {"shelf2", 4}});
    frames(200);
    t->world.sendMessage(t->get("ParentsCorner"), "Open");  // the gate's pass
    frames(2);
    auto label = [&] { return t->get("CornerAfreshLabel").get<eng::Text>()->text; };
    EXPECT_EQ(label(), "Start afresh");

    tap("CornerAfresh");
    EXPECT_EQ(label(), "Tap again to clear");
    EXPECT_EQ(Journey::load(t->world).journeys, 3) << "one tap clears nothing";

    tap("CornerAfresh");
    EXPECT_EQ(label(), "Cleared");
    EXPECT_EQ(Journey::load(t->world), Journey::State{});
    EXPECT_EQ(count("log", "Journey cleared"), 1);
    tap("CornerAfresh");
    EXPECT_EQ(count("log", "Journey cleared"), 1) << "cleared once";

    tap("CornerClose");
    frames(2);
    EXPECT_EQ(treesShown(), 0);
    EXPECT_TRUE(bottlesShown().empty());
    EXPECT_NEAR(oliveX(), slotX(0), 1e-4);

    // Opened again, the row offers afresh as before.
    t->world.sendMessage(t->get("ParentsCorner"), "Open");
    frames(2);
    EXPECT_EQ(label(), "Start afresh");
}

// The file as an earlier run, or a damaged device, left it: a value out of its range is lost
// alone (the store names it; engine/core/settings.h), the rest of the journey shows.
TEST_F(KeepsakesTest, AValueOutOfItsRangeIsLostAlone) {
    struct Row {
        const char* what;
        std::string file;
        int trees;
        std::vector<std::string> bottles;
        int station;
    };
    const Row rows[] = {
        {"one bottle's label", "journeys 3\nshelf 3\nshelf1 2\nshelf2 9\nshelf3 4\n", 3, {"heart", "flower"}, 0},
        {"a bottle's label never stored", "journeys 2\nshelf 2\nshelf2 3\n", 2, {"star"}, 0},
        {"the trees", "journeys -4\nshelf 1\nshelf1 1\njourneyStation 2\n", 0, {"sun"}, 2},
        {"the journey's step", "journeys 2\njourneyStation 42\n", 2, {}, 0},
        {"the shelf's count", "journeys 1\nshelf 99\nshelf1 1\n", 1, {}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::ofstream(prefsDir / "preferences.txt") << "PRIVACY 1\nConsentSet 0\n" << r.file;
        title({}, false);
        frames(30);
        EXPECT_EQ(treesShown(), r.trees);
        EXPECT_EQ(bottlesShown(), r.bottles);
        EXPECT_NEAR(oliveX(), slotX(r.station), 1e-4);
        TearDown();
        SetUp();
    }
}

}  // namespace
