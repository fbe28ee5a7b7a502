// Fifty loops in one process: whatever a scene leaves behind would pile up from loop to loop.
// Every scene start must show the same counts of objects, tweens, delayed calls and routines
// as the same scene reached the same way in the loops before; in a window, no more textures
// than then. Long (about 20 s and a minute): built into the optimised test run only
// (tests/CMakeLists.txt), never under the sanitizers.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

/// The `autoplay` scene-start lines of a run, each keyed by the scene and the one before it
/// (farming after the title screen starts under its advertisement; after Replay it does not),
/// with the counts up to `until`; from the `skip`-th visit of "final" on.
std::vector<std::pair<std::string, std::string>> keyedStarts(const std::string& out, const std::string& until,
                                                             std::size_t skip) {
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
    ASSERT_TRUE(test::sceneFilesExist(e2e::loop()));
    test::TempDir prefs;
    // One loop is about 350 s of game time.
    test::OliveRun run = test::runOlive({"--headless", "--autoplay", "--trace", "--seed", "11", "--network", "on",
                                         "--prefs", prefs.path().string(), "--seconds", "17800"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> starts = e2e::traceOf(run.out, "autoplay");
    std::size_t finals = std::count_if(starts.begin(), starts.end(), [](auto& s) { return s.rfind("final ", 0) == 0; });
    ASSERT_GE(finals, 50u);

    expectFlat(keyedStarts(run.out, " rss_kb=", 0));
    EXPECT_EQ(e2e::traceOf(run.out, "error"), std::vector<std::string>{});
}

/// A number field of an `autoplay` line: "textures" of "... textures=46 texture_kb=21968".
long field(const std::string& counts, const std::string& name) {
    std::size_t at = counts.find(" " + name + "=");
    return at == std::string::npos ? -1 : std::stol(counts.substr(at + name.size() + 2));
}

// Headless there are no textures: a window (SDL's dummy video driver, its software renderer)
// shows whether a scene's art and text are released when it ends. The first loop fills what
// stays for the whole run (the fonts, the title screen's first start before any art). The
// object counts are exact; the textures may differ by a few from loop to loop (a size that
// keeps changing is drawn from the nearest texture already made, which depends on what came
// before), but never pile up: no start holds more than a tenth above the same start before.
TEST(Soak, LoopsInAWindowStartEverySceneWithNoMoreTextures) {
    ASSERT_TRUE(test::sceneFilesExist(e2e::loop()));
    test::TempDir prefs;
    test::OliveRun run = test::runOlive({"--autoplay", "--trace", "--seed", "11", "--network", "on", "--dt", "0.1",
                                         "--prefs", prefs.path().string(), "--art-cache", "off", "--seconds", "1450"},
                                        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(run.status, 0) << run.err;
    auto starts = keyedStarts(run.out, " rss_kb=", 1);
    ASSERT_GE(starts.size(), 2 * e2e::loop().size()) << "three loops";
    std::vector<std::pair<std::string, std::string>> objects;
    std::map<std::string, std::pair<long, long>> first;
    for (const auto& [key, counts] : starts) {
        long textures = field(counts, "textures"), kb = field(counts, "texture_kb");
        EXPECT_GT(textures, 0) << key << ": " << counts;
        objects.emplace_back(key, counts.substr(0, counts.find(" textures=")));
        auto [it, fresh] = first.emplace(key, std::pair{textures, kb});
        if (!fresh) {
            EXPECT_LE(textures, it->second.first + std::max(2L, it->second.first / 10)) << key << ": " << counts;
            EXPECT_LE(kb, it->second.second + it->second.second / 10) << key << ": " << counts;
        }
    }
    expectFlat(objects);
    EXPECT_EQ(e2e::traceOf(run.out, "error"), std::vector<std::string>{});
}

}  // namespace
