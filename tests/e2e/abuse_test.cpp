// A seeded random player taps, drags, holds and presses back in every scene for minutes of
// game time; afterwards the autoplay must still finish the scene from where it was left, so
// the game keeps going round. Under the sanitizer build this is also the memory-safety run.

#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace {

using e2e::traceOf;

/// A scene change a child can make: the next scene of the loop, or from "final" Home or Replay.
bool possibleStep(const std::string& from, const std::string& to) {
    const auto& loop = e2e::loop();
    auto at = std::find(loop.begin(), loop.end(), from);
    if (at == loop.end()) return false;
    if (from == "final") return to == "mainmenu" || to == "farming";
    return *(at + 1) == to;
}

class AbuseRun : public ::testing::TestWithParam<int> {};

TEST_P(AbuseRun, TheAutoplayFinishesEverySceneAfterTheRandomPlayer) {
    ASSERT_TRUE(test::sceneFilesExist(e2e::loop()));
    test::TempDir prefs;
    std::string seed = std::to_string(GetParam());
    test::OliveRun run = test::runOlive({"--headless", "--autoplay", "--abuse", "150", "--trace", "--seed", seed,
                                         "--network", "on", "--prefs", prefs.path().string(), "--seconds", "2200"});
    ASSERT_EQ(run.status, 0) << "seed " << seed << ": " << run.err;

    std::vector<std::string> scenes = traceOf(run.out, "scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front(), "mainmenu");
    for (std::size_t i = 1; i < scenes.size(); ++i)
        EXPECT_TRUE(possibleStep(scenes[i - 1], scenes[i]))
            << "seed " << seed << ": " << scenes[i - 1] << " -> " << scenes[i];
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "final"), scenes.end())
        << "seed " << seed << ": never got to the end";
    EXPECT_EQ(traceOf(run.out, "miss"), std::vector<std::string>{}) << "seed " << seed;
    EXPECT_EQ(traceOf(run.out, "error"), std::vector<std::string>{}) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(E2E, AbuseRun, ::testing::Values(1, 2, 3, 4));

}  // namespace
