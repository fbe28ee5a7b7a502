// Fifty loops in one process: whatever a scene leaves behind would pile up from loop to loop.
// Every scene start must show the same counts of objects, tweens, delayed calls and routines
// as the same scene reached the same way in the loops before; in a window, the same textures
// too. Long (about 20 s and a minute): built into the optimised test run only
// (tests/CMakeLists.txt), never under the sanitizers.

#include <gtest/gtest.h>

#include <map>

#include "tests/e2e/e2e_support.h"

namespace {

/// The `autoplay` scene-start lines of a run, each keyed by the scene and the one before it
/// (farming after the title screen starts under its advertisement; after Replay it does not),
/// with the counts up to `until`; from the `skip`-th visit of "final" on.
std::vector<std::pair<std::string, std::string>> keyedStarts(const std::string& out, const std::string& until, std::size_t skip) {
    std::vector<std::pair<std::string, std::string>> keyed;
    std::string before = "-";
    std::size_t finals = 0;
    for (const std::string& s : e2e::traceOf(out, "autoplay")) {
        std::string scene = s.substr(0, s.find(' '));
        if (finals >= skip) keyed.emplace_back(before + ">" + scene, s.substr(0, s.find(until)));
        if (scene == "final") ++finals;
        before = scene;
    }
    return keyed;
}

/// Every start shows the same counts as the first start with the same key.
void expectFlat(const std::vector<std::pair<std::string, std::string>>& starts) {
    std::map<std::string, std::string> first;
    for (const auto& [key, counts] : starts) {
        auto [it, fresh] = first.emplace(key, counts);
        if (!fresh) {
            EXPECT_EQ(counts, it->second) << key;
        }
    }
}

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

    expectFlat(keyedStarts(run.out, " rss_kb=", 0));
    EXPECT_EQ(e2e::traceOf(run.out, "error"), std::vector<std::string>{});
}

// Headless there are no textures: a window (SDL's dummy video driver, its software renderer)
// shows whether a scene's art and text are released when it ends. The first loop fills what
// stays for the whole run (the fonts, the title screen's first start before any art).
TEST(Soak, LoopsInAWindowStartEverySceneWithTheSameTextures) {
    ASSERT_TRUE(test::sceneFilesExist(e2e::kLoop));
    test::TempDir prefs;
    test::OliveRun run = test::runOlive({"--autoplay", "--trace", "--seed", "11", "--network", "on", "--dt", "0.1", "--prefs",
                                         prefs.path().string(), "--seconds", "1450"},
                                        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(run.status, 0) << run.err;
    auto starts = keyedStarts(run.out, " rss_kb=", 1);
    ASSERT_GE(starts.size(), 2 * e2e::kLoop.size()) << "three loops";
    for (const auto& [key, counts] : starts) EXPECT_EQ(counts.find(" textures=0 "), std::string::npos) << key << ": " << counts;
    expectFlat(starts);
    EXPECT_EQ(e2e::traceOf(run.out, "error"), std::vector<std::string>{});
}

}  // namespace
