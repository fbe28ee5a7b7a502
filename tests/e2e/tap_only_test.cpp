// Every scene played to its Next with taps alone: the shipped walkthrough with each
// `drag A B` turned into `tap A` then `tap B`, as a child who cannot drag yet plays it.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "tests/e2e/e2e_support.h"

namespace {

/// The script with every drag written as two taps; `drags` counts the drags turned.
std::string asTaps(const std::string& script, int& drags) {
    static const std::regex drag(R"(^(\s*)drag\s+(\S+)\s+(\S+))");
    std::istringstream in(script);
    std::string out;
    drags = 0;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, drag)) {
            ++drags;
            line = m[1].str() + "tap " + m[2].str() + "\n" + m[1].str() + "tap " + m[3].str() + m.suffix().str();
        }
        out += line + "\n";
    }
    return out;
}

class TapsAlone : public ::testing::TestWithParam<std::string> {};

TEST_P(TapsAlone, PlaysTheSceneToItsNext) {
    const std::string& scene = GetParam();
    auto at = std::find(e2e::loop().begin(), e2e::loop().end(), scene);
    ASSERT_NE(at, e2e::loop().end());
    const std::string next = *(at + 1);
    std::string shipped = test::readWhole(std::string(OLIVE_SOURCE_DIR) + "/scenes/walkthroughs/" + scene + ".play");
    ASSERT_FALSE(shipped.empty()) << "no walkthrough for " << scene;
    int drags = 0;
    std::string taps = asTaps(shipped, drags);
    ASSERT_GT(drags, 0) << scene << "'s walkthrough has no drag to play by taps";

    test::TempDir dir;
    std::string file = dir.file(scene + ".play");
    std::ofstream(file) << taps;
    test::OliveRun run = test::runOlive({"--headless", "--scene", scene, "--play", file, "--trace", "--seed", "5",
                                         "--prefs", dir.path().string(), "--network", "off"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> scenes = e2e::traceOf(run.out, "scene");
    EXPECT_EQ(scenes, (std::vector<std::string>{scene, next}));
    EXPECT_EQ(e2e::traceOf(run.out, "miss"), std::vector<std::string>{});
    EXPECT_EQ(run.err, "");
}

/// The scenes of the chain whose walkthroughs drag something.
std::vector<std::string> scenesWithDrags() {
    std::vector<std::string> found;
    for (const std::string& scene : e2e::loop()) {
        std::string play = test::readWhole(std::string(OLIVE_SOURCE_DIR) + "/scenes/walkthroughs/" + scene + ".play");
        if (play.find("\ndrag ") != std::string::npos || play.rfind("drag ", 0) == 0) found.push_back(scene);
    }
    return found;
}

INSTANTIATE_TEST_SUITE_P(E2E, TapsAlone, ::testing::ValuesIn(scenesWithDrags()), [](const auto& p) { return p.param; });

TEST(TapsAlone, TurnsEveryDragIntoTwoTaps) {
    int drags = 0;
    EXPECT_EQ(asTaps("wait 1\ndrag Olives/1 basketf # a note\n  drag a b\ntap Next\n", drags),
              "wait 1\ntap Olives/1\ntap basketf # a note\n  tap a\n  tap b\ntap Next\n");
    EXPECT_EQ(drags, 2);
}

}  // namespace
