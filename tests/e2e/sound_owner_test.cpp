// Who may silence the game, played through the real process: the sound switch and the app's
// trips to the background are separate reasons, so coming back never undoes the switch, and a
// run with the switch left off starts silent. Walkthroughs drive the switch and the app
// lifecycle; the `audio` trace lines tell when the output turned.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/e2e_support.h"

namespace {

using e2e::traceOf;
using test::OliveRun;
using test::runOlive;
using test::TempDir;

OliveRun playTitle(const TempDir& dir, const std::string& stored, const std::string& script) {
    std::ofstream(dir.file("preferences.txt")) << stored;
    std::ofstream(dir.file("run.play")) << script;
    return runOlive(
        {"--headless", "--trace", "--network", "off", "--prefs", dir.path().string(), "--play", dir.file("run.play")});
}

TEST(SoundOwner, TheSwitchAndTheBackgroundAreSeparateReasons) {
    const std::string later = "PRIVACY 1\nConsentSet 1\n";
    struct Row {
        const char* what;
        std::string stored, script;
        std::vector<std::string> audio;
        int soundPref;  // what "sound" holds at the end, -1 for never written
    };
    const Row rows[] = {
        {"a trip away and back", later, "wait 1\nbackground\nwait 2\nforeground\nwait 0.5\n", {"off", "on"}, -1},
        {"switch off, then away and back: still silent",
         later,
         "wait 1\ntap SoundSwitch\nwait 0.5\nbackground\nwait 1\nforeground\nwait 0.5\n",
         {"off"},
         0},
        {"away, switch off while away does not count twice",
         later,
         "wait 1\nbackground\nforeground\ntap SoundSwitch\nwait 0.5\ntap SoundSwitch\nwait 0.5\n",
         {"off", "on", "off", "on"},
         1},
        {"a later run with the switch left off starts silent",
         later + "sound 0\n",
         "wait 1\nbackground\nforeground\nwait 0.5\n",
         {"off"},
         0},
        {"and the switch turns it on again",
         later + "sound 0\n",
         "wait 1\ntap SoundSwitch\nwait 0.5\n",
         {"off", "on"},
         1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TempDir dir;
        OliveRun run = playTitle(dir, r.stored, r.script);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(traceOf(run.out, "audio"), r.audio);
        std::string prefs = test::readWhole(dir.path() / "preferences.txt");
        if (r.soundPref < 0) EXPECT_EQ(prefs.find("sound"), std::string::npos) << prefs;
        else EXPECT_NE(prefs.find("sound " + std::to_string(r.soundPref)), std::string::npos) << prefs;
    }
}

TEST(SoundOwner, GameTimeStandsStillWhileTheAppIsAway) {
    TempDir dir;
    OliveRun run = playTitle(dir, "PRIVACY 1\nConsentSet 1\n", "wait 1\nbackground\nwait 5\nforeground\nwait 0.5\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The last trace line is written near 1.5 s of game time, not 6.5 s.
    std::string last = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
    EXPECT_LT(std::stod(last), 2.0) << last;
}

TEST(SoundOwner, LifecycleActionsAreCheckedLikeEveryOther) {
    TempDir dir;
    OliveRun run = playTitle(dir, "", "background now\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("run.play:1: expected 'background'"), std::string::npos) << run.err;
}

}  // namespace
