// The whole game played by --autoplay from a fresh preferences folder: the scenes in order,
// both loops (Home and Replay), and not one `miss` or `error` line on the way.

#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/test_world.h"

namespace {

using e2e::traceOf;

// One way of running the whole game: `args` go behind the flags that each case shares, and `name`
// becomes the last part of the test's name.
struct RunCase {
    const char* name;
    std::vector<std::string> args;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of RunCase; without it a failure would show the struct's raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class AutoplayRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(AutoplayRun, VisitsEverySceneInOrderAndLoopsWithoutAMissOrAnError) {
    ASSERT_TRUE(test::sceneFilesExist(e2e::loop()));
    test::TempDir prefs;
    // The seed is fixed so that the three cases differ in nothing but their own flags. The 1100
    // seconds must last for two loops and the start of a third, or the size check below fails.
    std::vector<std::string> args{"--headless", "--autoplay",          "--trace",   "--seed", "7",
                                  "--prefs",    prefs.path().string(), "--seconds", "1100"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    test::OliveRun run = test::runOlive(args);
    // An ASSERT, because the trace of a run that ended badly would make the checks below fail for
    // no useful reason.
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<std::string> scenes = traceOf(run.out, "scene");
    // The first two loops start at the title and the third, reached by Replay, skips it. With a
    // chain of 10 scenes this asks for 22 visits: 10, 10, and the first two of the third loop,
    // which prove the jump past the title.
    ASSERT_GE(scenes.size(), 2 * e2e::loop().size() + 2) << "the run did not get round twice";
    // The expected list is built as long as the real one, so the run may stop in the middle of a
    // loop. A run that is too short would pass here, which is why the size is checked first.
    EXPECT_EQ(scenes, e2e::expectedVisits(scenes.size()));
    EXPECT_EQ(traceOf(run.out, "miss"), std::vector<std::string>{});
    EXPECT_EQ(traceOf(run.out, "error"), std::vector<std::string>{});
    EXPECT_EQ(run.err, "");
}

// The lambda names each case, as in
// E2E/AutoplayRun.VisitsEverySceneInOrderAndLoopsWithoutAMissOrAnError/Offline. GoogleTest takes
// letters, digits and underscores in such a name, so "Ads fail" with a space would not do.
INSTANTIATE_TEST_SUITE_P(E2E, AutoplayRun,
                         ::testing::Values(RunCase{"Online", {"--network", "on"}},
                                           RunCase{"Offline", {"--network", "off"}},
                                           RunCase{"AdsFail", {"--ads", "fail", "--network", "on"}}),
                         [](const auto& run) { return std::string(run.param.name); });

TEST(Autoplay, AFirstRunAnswersTheNoticeAndTheConsentAndClosesTheAdvertisement) {
    ASSERT_TRUE(test::sceneFilesExist(e2e::loop()));
    test::TempDir prefs;
    test::OliveRun run = test::runOlive({"--headless", "--autoplay", "--trace", "--seed", "3", "--network", "on",
                                         "--prefs", prefs.path().string(), "--seconds", "20"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> presses = traceOf(run.out, "press");
    // Looks for each button anywhere in the presses; their order is not checked.
    for (const char* button : {"NoticeOk", "ConsentAccept", "Play", "TestAdClose"})
        EXPECT_NE(std::find(presses.begin(), presses.end(), button), presses.end()) << button << " was never pressed";
    EXPECT_NE(run.out.find("ad interstitial closed"), std::string::npos);

    // The second run finds the answers stored: no notice, and the loop still starts.
    test::OliveRun again = test::runOlive({"--headless", "--autoplay", "--trace", "--seed", "3", "--network", "on",
                                           "--prefs", prefs.path().string(), "--seconds", "20"});
    ASSERT_EQ(again.status, 0) << again.err;
    presses = traceOf(again.out, "press");
    EXPECT_EQ(std::find(presses.begin(), presses.end(), "NoticeOk"), presses.end());
    // The exact list ties this to the 20 seconds above: a longer run, or a shorter first scene,
    // would add a third scene and fail here.
    EXPECT_EQ(traceOf(again.out, "scene"), (std::vector<std::string>{"mainmenu", "farming"}));
}

// Three seconds are many frames, so exactly one error line also shows that the complaint is not
// repeated on each of them.
TEST(Autoplay, ASceneWithoutAWalkthroughWaitsWithOneErrorLine) {
    // The fixture scenes have no walkthroughs of their own.
    test::TempDir prefs;
    test::OliveRun run = test::runOlive({"--headless", "--autoplay", "--trace", "--scene", "fixture", "--prefs",
                                         prefs.path().string(), "--seconds", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> errors = traceOf(run.out, "error");
    ASSERT_EQ(errors.size(), 1u) << run.out;
    EXPECT_NE(errors[0].find("scene fixture has no walkthrough"), std::string::npos) << errors[0];
}

// With --abuse 600 the line that a scene cannot be finished came at 300 s, while the random
// player was still playing: its clock starts when the random play of the scene ends.
TEST(Autoplay, TheCannotFinishClockStartsAfterTheRandomPlay) {
    test::TempDir none;  // no walkthroughs: the scene can never be finished
    test::TestWorld t;
    t.build(R"([{"name": "Main Camera", "position": [0, 0, -10], "camera": {}},
                {"name": "Mole", "collider": {}}])"_json);
    app::Autoplay autoplay({none.path(), 600, 3, {}});
    // Plays on from where the last call stopped, since `autoplay` and `t` are captured by
    // reference; the calls below therefore add up and their order matters. It returns the matching
    // lines traced since the start, not just those of this call.
    auto errorsAfter = [&](float seconds) {
        // A quarter is exact in binary, so the float counter does not drift: 599 s is exactly 2396
        // steps.
        for (float at = 0; at < seconds; at += 0.25f) {
            autoplay.step(t.world, 0.25f, 1);
            t.world.advance(0.25f);
        }
        std::vector<std::string> cannot;
        for (const std::string& e : t.of("error"))
            if (e.find("cannot finish") != std::string::npos) cannot.push_back(e);
        return cannot;
    };
    EXPECT_EQ(errorsAfter(599), std::vector<std::string>{}) << "random play";
    // The calls so far make 599 + 300 = 899 s, which is 299 s after the 600 s of random play. The
    // next call brings it to 901 s and so crosses the 300 s limit.
    EXPECT_EQ(errorsAfter(300), std::vector<std::string>{}) << "299 s after it";
    EXPECT_EQ(errorsAfter(2).size(), 1u);
    EXPECT_EQ(errorsAfter(600).size(), 1u) << "once";
}

TEST(Autoplay, AdaptsTheScriptsToWhatItAnswersItself) {
    // Six actions go in and four come out in each case below: the two lines about NoticeOk are
    // dropped, because the autoplay answers the notice itself.
    auto script = app::parseWalkthrough(
        "until enabled NoticeOk\ntap NoticeOk\ntap Play\nwait 14.5\ntap Home\nuntil scene mainmenu\n", "final.play");
    struct Case {
        std::string scene;
        int visit;
        // An action without a target, such as the wait, keeps its place with an empty name.
        std::vector<std::string> names;  // of the actions kept
    };
    const Case cases[] = {
        {"mainmenu", 1, {"Play", "", "Home", "mainmenu"}},
        {"final", 1, {"Play", "", "Home", "mainmenu"}},
        {"final", 2, {"Play", "", "Replay", "farming"}},
        {"final", 3, {"Play", "", "Home", "mainmenu"}},
    };
    // Visits count from 1. On the second visit to "final" the tap on Home becomes one on Replay,
    // and the scene waited for changes with it from mainmenu to farming; otherwise the script
    // would wait for a scene that Replay does not lead to. The mainmenu row shows that the scene
    // passed in decides, not the file name given to the parser.
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (const app::Action& a : app::Autoplay::adapt(script, c.scene, c.visit)) names.push_back(a.name);
        EXPECT_EQ(names, c.names) << c.scene << " visit " << c.visit;
    }
}

}  // namespace
