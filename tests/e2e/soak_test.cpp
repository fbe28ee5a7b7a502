// Fifty loops in one process: whatever a scene leaves behind would pile up from loop to loop.
// Every scene start must show the same counts of objects, tweens, delayed calls and routines
// as the same scene reached the same way in the loops before. About 20 s: built into the
// optimised test run only (tests/CMakeLists.txt), never under the sanitizers.

#include <gtest/gtest.h>

#include <map>

#include "tests/e2e/e2e_support.h"

namespace {

TEST(Soak, FiftyLoopsStartEverySceneWithTheSameCounts) {
    ASSERT_TRUE(test::sceneFilesExist(e2e::kLoop));
    test::TempDir prefs;
    // One loop is about 350 s of game time.
    test::OliveRun run = test::runOlive({"--headless", "--autoplay", "--trace", "--seed", "11", "--network", "on", "--prefs",
                                         prefs.path().string(), "--seconds", "17800"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> starts = e2e::traceOf(run.out, "autoplay");
    std::size_t finals = std::count_if(starts.begin(), starts.end(), [](auto& s) { return s.rfind("final ", 0) == 0; });
    ASSERT_GE(finals, 50u);

    // A scene start is keyed by the scene and the one before it (farming after the title
    // screen starts under its advertisement; after Replay it does not).
    std::map<std::string, std::string> first;
    std::string before = "-";
    for (const std::string& s : starts) {
        std::string scene = s.substr(0, s.find(' '));
        std::string counts = s.substr(0, s.find(" rss_kb="));
        auto [it, fresh] = first.emplace(before + ">" + scene, counts);
        if (!fresh) {
            EXPECT_EQ(counts, it->second) << "after " << before;
        }
        before = scene;
    }
    EXPECT_EQ(e2e::traceOf(run.out, "error"), std::vector<std::string>{});
}

}  // namespace
