// The child's olive's journey through the built game: every loop of the autoplay moves the
// olive through the ten stations at the scene starts, leaves one more tree and the bottle with
// the label chosen (at random, as for a child who does nothing) on the title; a child's tap
// chooses the label that reaches the shelf; a store that cannot be read is kept aside.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "shell/services/journey.h"
#include "tests/e2e/e2e_support.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/support/scene_run.h"

namespace {

using shell::Journey;

std::map<std::string, int> storedIn(const std::filesystem::path& file) {
    std::map<std::string, int> values;
    std::ifstream in(file);
    std::string key;
    int value = 0;
    while (in >> key >> value) values[key] = value;
    return values;
}

const char* stationOf(std::size_t i) { return Journey::kStationNames[i % Journey::kStations].data(); }

class JourneyRun : public test::FrontendTest {};

TEST_F(JourneyRun, EveryAutoplayLoopAddsATreeAndTheBottleWithTheLabelChosen) {
    ASSERT_TRUE(test::sceneFilesExist(e2e::loop()));
    std::ofstream(prefsDir / "preferences.txt") << "PRIVACY 1\nConsentSet 0\n";
    // Six loops: past the handful of trees the hill shows; at 20 frames a second, to keep the
    // sanitizer build's run short.
    test::OliveRun run = test::runOlive({"--headless", "--autoplay", "--trace", "--seed", "11", "--network", "off",
                                         "--dt", "0.05", "--prefs", prefsDir.string(), "--seconds", "2150"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<test::TraceLine> trace = test::parseTrace(run.out);

    // The journey's lines follow the scenes: `shelf` at each title start and each bottle added,
    // the stations in order, each within a second of its scene's start.
    std::vector<std::string> shelf, expectedShelf, stations, labels;
    int journeys = 0;
    double sceneStart = 0;
    for (const test::TraceLine& l : trace) {
        if (l.kind == "scene") {
            sceneStart = l.time;
            if (l.text == "final") expectedShelf.push_back(std::to_string(++journeys));
            if (l.text == "mainmenu") expectedShelf.push_back(std::to_string(journeys));
        }
        if (l.kind == "shelf") shelf.push_back(l.text);
        if (l.kind == "journey") {
            EXPECT_EQ(l.text, stationOf(stations.size())) << "at " << l.time;
            EXPECT_LE(l.time - sceneStart, 1.0) << l.text << " at " << l.time;
            stations.push_back(l.text);
        }
        if (l.kind == "pref" && l.text.rfind("journeyLabel ", 0) == 0 && l.text != "journeyLabel 0")
            labels.push_back(l.text.substr(13));
    }
    ASSERT_GE(journeys, 6) << "the run did not get round six times";
    EXPECT_EQ(shelf, expectedShelf);
    EXPECT_GE(stations.size(), static_cast<std::size_t>(journeys * Journey::kStations));
    EXPECT_EQ(e2e::traceOf(run.out, "error"), std::vector<std::string>{});
    EXPECT_EQ(e2e::traceOf(run.out, "miss"), std::vector<std::string>{});

    // What was stored: the journeys, and the bottles of the last kShelfSize of them with the
    // labels chosen on their way.
    std::map<std::string, int> stored = storedIn(prefsDir / "preferences.txt");
    EXPECT_EQ(stored["journeys"], journeys);
    ASSERT_GE(labels.size(), static_cast<std::size_t>(journeys));
    ASSERT_EQ(stored["shelf"], std::min(journeys, Journey::kShelfSize));
    for (int i = 0; i < stored["shelf"]; ++i)
        EXPECT_EQ(std::to_string(stored["shelf" + std::to_string(i + 1)]),
                  labels[static_cast<std::size_t>(journeys - stored["shelf"] + i)])
            << "bottle " << i + 1;

    // And the title of the next visit shows them: a handful of trees, grown, and the bottles.
    test::TestWorld& w = title({}, false);
    frames(2);
    int trees = 0;
    for (int i = 1; i <= Journey::kTreesShown; ++i)
        trees += w.get("ChildTree" + std::to_string(i)).get<eng::Sprite>()->color.a == 1;
    EXPECT_EQ(trees, std::min(journeys, Journey::kTreesShown));
    EXPECT_GT(w.get("ChildTree1").localScale().x, 1);
    int bottles = 0;
    for (int i = 1; i <= Journey::kShelfSize; ++i)
        bottles += w.world.find("ShelfBottle" + std::to_string(i)) != nullptr;
    EXPECT_EQ(bottles, std::min(journeys, Journey::kShelfSize));
}

// A walkthrough from the capping scene to the closing one: the child taps a label first, or
// leaves it to chance.
TEST(JourneyLabel, TheLabelTheChildTapsIsTheOneOnTheShelf) {
    ASSERT_TRUE(test::sceneFilesExist({"BottelCover", "packing", "final"}));
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const std::string rest =
        slurp(test::walkthroughOf("BottelCover")) + slurp(test::walkthroughOf("packing")) + "wait 1\n";
    struct Row {
        const char* what;
        std::string first;
        int label;  ///< 0: the one drawn at random
    };
    const Row rows[] = {
        {"the star, tapped", "wait 1\ntap Label3\n", 3},
        {"the sun, tapped late", "wait 4\ntap Label1\n", 1},
        {"nothing tapped", "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        test::TempDir dir;
        std::ofstream(dir.file("preferences.txt")) << "PRIVACY 1\nConsentSet 0\n";
        std::ofstream(dir.file("run.play")) << r.first << rest;
        test::OliveRun run =
            test::runOlive({"--headless", "--trace", "--seed", "4", "--network", "off", "--scene", "BottelCover",
                            "--prefs", dir.path().string(), "--play", dir.file("run.play")});
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<std::string> prefs = e2e::traceOf(run.out, "pref");
        auto chosen = std::find_if(prefs.begin(), prefs.end(),
                                   [](const std::string& p) { return p.rfind("journeyLabel ", 0) == 0; });
        ASSERT_NE(chosen, prefs.end()) << "no label was chosen";
        int label = std::stoi(chosen->substr(13));
        if (r.label != 0) {
            EXPECT_EQ(label, r.label);
        }
        EXPECT_EQ(std::count_if(prefs.begin(), prefs.end(),
                                [](const std::string& p) { return p.rfind("journeyLabel ", 0) == 0; }),
                  2)
            << "chosen once, and let go when the bottle reached the shelf";
        EXPECT_EQ(e2e::traceOf(run.out, "journey"), (std::vector<std::string>{"cap", "pack"}));
        EXPECT_EQ(e2e::traceOf(run.out, "shelf"), std::vector<std::string>{"1"});
        std::map<std::string, int> stored = storedIn(dir.path() / "preferences.txt");
        EXPECT_EQ(stored["shelf"], 1);
        EXPECT_EQ(stored["shelf1"], label);
        EXPECT_EQ(stored["journeys"], 1);
    }
}

// A broken store loses only what was broken: the file is kept aside, a bad line and a label out
// of its range are named, and the rest of the journey is read: its trees and its good bottles.
TEST(JourneyStore, ABrokenStoreLosesOnlyWhatWasBroken) {
    const std::string broken =
        "PRIVACY 1\njourneys 3\nshelf 3\nshelf1 2\nshelf2 9\nshelf3 4\nthis line is not a setting\n";
    test::TempDir dir;
    std::ofstream(dir.file("preferences.txt")) << broken;
    test::OliveRun run =
        test::runOlive({"--headless", "--trace", "--network", "off", "--prefs", dir.path().string(), "--seconds", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(e2e::traceOf(run.out, "shelf"), std::vector<std::string>{"2"})
        << "the bottle with the bad label left the shelf";
    std::vector<std::string> errors = e2e::traceOf(run.out, "error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"this line is not a setting\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("shelf2 9 is outside 0 to 4"), std::string::npos) << errors[0];
    std::ifstream aside(dir.file("preferences.txt.broken"));
    std::stringstream kept;
    kept << aside.rdbuf();
    EXPECT_EQ(kept.str(), broken);

    // The next visit's title shows the journey read from it.
    test::OliveRun again =
        test::runOlive({"--headless", "--trace", "--network", "off", "--prefs", dir.path().string(), "--seconds", "1"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(e2e::traceOf(again.out, "shelf"), std::vector<std::string>{"2"});
    EXPECT_EQ(e2e::traceOf(again.out, "error"), std::vector<std::string>{});
}

}  // namespace
