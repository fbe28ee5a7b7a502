// A child alone with the built game: random play on a first run never answers a grown-up's
// question, and every panel a child can meet speaks its line and shows the child's way within
// 10 s of the last touch.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/e2e_support.h"
#include "tests/support/scene_run.h"

namespace {

using test::OliveRun;
using test::TempDir;
using test::TraceLine;

// Each a fresh first run, 40 s of a random child's taps, drags, holds and back presses: the
// privacy notice, the "For grown-ups" gate behind it and the grown-ups button are all within
// reach, and the play may go on into "farming".
TEST(ChildAlone, RandomPlayOnAFirstRunAnswersNoGrownUpsQuestion) {
    int asked = 0;
    for (int seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        TempDir prefs;
        OliveRun run =
            test::runOlive({"--headless", "--autoplay", "--abuse", "40", "--seconds", "40", "--seed",
                            std::to_string(seed), "--network", "on", "--trace", "--prefs", prefs.path().string()});
        ASSERT_EQ(run.status, 0) << run.err;
        for (const std::string& p : e2e::traceOf(run.out, "pref")) EXPECT_NE(p.rfind("ConsentSet", 0), 0u) << p;
        EXPECT_EQ(e2e::traceOf(run.out, "ad"), std::vector<std::string>{})
            << "an advertising call before a grown-up's answer";
        EXPECT_EQ(e2e::traceOf(run.out, "link"), std::vector<std::string>{});
        for (const std::string& g : e2e::traceOf(run.out, "gate")) {
            EXPECT_EQ(g.find(" pass"), std::string::npos) << g;
            asked += g.find(" ask") != std::string::npos;
        }
    }
    EXPECT_GT(asked, 16) << "the random child did meet the gates";
}

TEST(ChildAlone, EveryPanelSpeaksItsLineAndShowsTheChildsWayWithinTenSeconds) {
    std::ifstream leaves(test::walkthroughOf("separatleaves"));
    std::string toTheRateUsBox, line;
    // The leaf scene's walkthrough up to its last touches, which would close the box.
    while (std::getline(leaves, line) && line.rfind("wait 1.6", 0) != 0) toTheRateUsBox += line + "\n";
    const std::string later = "PRIVACY 1\nConsentSet 1\n";
    struct Row {
        const char* panel;
        std::string stored, scene, script, line, hand;
        double backAt = 0;  ///< the back key the script presses, which the trace does not show
    };
    const Row rows[] = {
        {"the test advertisement", later, "mainmenu",
         "wait 2.5\ntap Play\nuntil scene farming\nuntil enabled TestAdClose\nwait 12\n", "tap-the-cross-to-go-back",
         "TestAdClose"},
        {"the rate-us box", later + "rateUsCheck 0\n", "separatleaves", toTheRateUsBox + "wait 12\n", "ask-a-grown-up",
         "RateUsNo"},
        {"the exit dialog", later, "mainmenu", "wait 2.5\nback\nwait 12\n", "tap-the-cross-to-play-on", "ExitNo", 2.5},
        {"the break screen", later, "break", "wait 12\n", "tap-the-sun", "Sun"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.panel);
        TempDir dir;
        std::ofstream(dir.file("preferences.txt")) << r.stored;
        std::ofstream(dir.file("run.play")) << r.script;
        OliveRun run = test::runOlive({"--headless", "--scene", r.scene, "--play", dir.file("run.play"), "--trace",
                                       "--network", "on", "--seed", "3", "--prefs", dir.path().string()});
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<TraceLine> trace = test::parseTrace(run.out);
        auto said =
            std::find_if(trace.begin(), trace.end(), [&](auto& l) { return l.kind == "sound" && l.text == r.line; });
        ASSERT_NE(said, trace.end()) << "the child's line \"" << r.line << "\" was not spoken";
        double lastTouch = r.backAt;
        for (auto l = trace.begin(); l != said; ++l)
            if (l->kind == "press") lastTouch = l->time;
        auto hint = std::find_if(said, trace.end(), [](auto& l) { return l.kind == "hint"; });
        ASSERT_NE(hint, trace.end()) << "no hint after the line";
        EXPECT_EQ(hint->text, r.hand) << "the hand shows the child's way, never a grown-up's";
        EXPECT_LE(hint->time - lastTouch, 10.0);
        EXPECT_LE(hint->time - said->time, 10.0);
    }
}

}  // namespace
