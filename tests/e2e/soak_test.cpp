// Fifty loops in one process: whatever a scene leaves behind would pile up from loop to loop.
// Every scene start must show the same counts of objects, tweens, delayed calls and routines
// as the same scene reached the same way in the loops before. Long: runs with OLIVE_LONG=1.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "tests/e2e/e2e_support.h"

namespace {

TEST(Soak, FiftyLoopsStartEverySceneWithTheSameCounts) {
    if (!std::getenv("OLIVE_LONG")) GTEST_SKIP() << "a long run: set OLIVE_LONG=1";
    if (std::string missing = e2e::missingScene(); !missing.empty()) GTEST_SKIP() << "scene " << missing << " does not exist yet";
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
        if (!fresh) EXPECT_EQ(counts, it->second) << "after " << before;
        before = scene;
    }
    EXPECT_EQ(e2e::traceOf(run.out, "error"), std::vector<std::string>{});
}

}  // namespace
