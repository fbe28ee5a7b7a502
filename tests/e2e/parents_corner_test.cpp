// The parents' corner and the play-time reminder, played through the real process with
// walkthroughs: only a grown-up's answer to the gate's question opens the corner or ends a break, every
// choice is stored at once and written as a `pref` line, and the corner's sound choice is the
// title's sound switch.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/e2e_support.h"

namespace {

using e2e::traceOf;
using test::OliveRun;
using test::runOlive;
using test::TempDir;

// Stored preferences that every run in these tests starts from. The text ends in a newline so that
// a row can append further lines to it, such as kJourney or a playReminder line.
const std::string kLater = "PRIVACY 1\nConsentSet 1\n";
// Saved progress for the two start afresh rows, with every value nonzero so that a reset shows up
// as a write. Clearing is expected to write "shelf 0" and no line for shelf1 or shelf2.
const std::string kJourney = "journeyStation 4\njourneys 2\njourneyLabel 3\nshelf 2\nshelf1 1\nshelf2 4\n";
// Opens the corner by way of the `answer` step, which the child's row leaves out. It ends in a
// newline, so steps can follow it directly.
const std::string kThroughTheGate = "wait 2.5\ntap GrownUps\nwait 0.3\nanswer ParentalGate\nwait 0.3\n";

// The folder holds both the script and the preferences the run reads and changes, so the caller's
// TempDir must outlive the call.
OliveRun play(const TempDir& dir, const std::string& stored, const std::string& script, const char* network = "off") {
    // Each stream is a temporary that closes at the end of its statement, so both files are fully
    // written before the process starts.
    std::ofstream(dir.file("preferences.txt")) << stored;
    std::ofstream(dir.file("run.play")) << script;
    return runOlive({"--headless", "--trace", "--network", network, "--prefs", dir.path().string(), "--play",
                     dir.file("run.play")});
}

TEST(ParentsCorner, EveryChoiceIsStoredAndTheSoundIsTheTitlesSwitch) {
    struct Row {
        const char* what;
        std::string stored, script;
        // Both lists are compared whole and in order, so an extra, missing or swapped write fails
        // the row, and an empty list means that none may appear.
        std::vector<std::string> prefs, audio;
        // Tells a corner that opened and stored nothing from one that never opened: the first row
        // and the single tap on CornerAfresh both expect empty lists.
        bool cornerOpened;
    };
    const Row rows[] = {
        {"a child's taps on the gate open nothing",
         kLater,
         "wait 2.5\ntap GrownUps\nwait 0.3\npress 0 -0.5\nwait 3.2\nrelease\ntap GateKey1\ntap GateKey1\nwait 1\n",
         {},
         {},
         false},
        {"sound off in the corner is the switch off",
         kLater,
         kThroughTheGate + "tap CornerSound\nwait 0.3\n",
         {"sound 0"},
         {"off"},
         true},
        {"the switch off, then on again in the corner",
         kLater,
         "wait 2.5\ntap SoundSwitch\n" + kThroughTheGate + "tap CornerSound\nwait 0.3\n",
         {"sound 0", "sound 1"},
         {"off", "on"},
         true},
        {"music off leaves the sound on",
         kLater,
         kThroughTheGate + "tap CornerMusic\nwait 0.3\n",
         {"music 0"},
         {},
         true},
        {"consent withdrawn and given again",
         kLater,
         kThroughTheGate + "tap CornerAds\ntap CornerAds\nwait 0.3\n",
         {"ConsentSet 0", "ConsentSet 1"},
         {},
         true},
        {"the reminder steps through its choices",
         kLater,
         kThroughTheGate + "tap CornerReminder\ntap CornerReminder\ntap CornerReminder\ntap CornerReminder\nwait 0.3\n",
         {"playReminder 15", "playReminder 30", "playReminder 45", "playReminder 0"},
         {},
         true},
        {"start afresh asks again before it clears",
         kLater + kJourney,
         kThroughTheGate + "tap CornerAfresh\nwait 0.3\n",
         {},
         {},
         true},
        {"start afresh, tapped twice, clears the journey, the trees and the shelf",
         kLater + kJourney,
         kThroughTheGate + "tap CornerAfresh\ntap CornerAfresh\nwait 0.3\n",
         {"journeyStation 0", "journeys 0", "journeyLabel 0", "shelf 0"},
         {},
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A fresh folder for each row, so choices stored by one run can't reach the next.
        TempDir dir;
        OliveRun run = play(dir, r.stored, r.script);
        // A failed run ends the whole test here, and the later rows are not played.
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<std::string> prefs;
        // PRIVACY 1 is not a choice made in the corner, so it is dropped before the lists are
        // compared.
        for (const std::string& p : traceOf(run.out, "pref"))
            if (p != "PRIVACY 1") prefs.push_back(p);
        EXPECT_EQ(prefs, r.prefs);
        EXPECT_EQ(traceOf(run.out, "audio"), r.audio);
        auto presses = traceOf(run.out, "press");
        // The counts are added before the comparison, so one press on any of these names makes the
        // left side true. With cornerOpened false the sum has to be 0.
        EXPECT_EQ(std::count(presses.begin(), presses.end(), "CornerPanel") +
                          std::count(presses.begin(), presses.end(), "CornerSound") +
                          std::count(presses.begin(), presses.end(), "CornerMusic") +
                          std::count(presses.begin(), presses.end(), "CornerAds") +
                          std::count(presses.begin(), presses.end(), "CornerReminder") +
                          std::count(presses.begin(), presses.end(), "CornerAfresh") >
                      0,
                  r.cornerOpened);
    }
}

TEST(ParentsCorner, BackClosesTheCornerAndOpensNothingElse) {
    TempDir dir;
    // Back closes the corner; the next back, once let go, opens the exit dialog as usual.
    OliveRun run = play(dir, kLater, kThroughTheGate + "back\nwait 0.5\ntap GrownUps\nwait 0.5\n");
    ASSERT_EQ(run.status, 0) << run.err;
    auto presses = traceOf(run.out, "press");
    EXPECT_EQ(presses.back(), "GrownUps") << "the corner closed and the title took the press";
    EXPECT_EQ(
        std::count(presses.begin(), presses.end(), "ExitYes") + std::count(presses.begin(), presses.end(), "ExitNo"),
        0);
}

TEST(ParentsCorner, TheReminderSendsTheChildToABreakThatOnlyAGrownUpEnds) {
    // 900 seconds are exactly 15 minutes, so a reminder of 15 is due when Play is tapped, while
    // one of 30 (1800 seconds) is not. The tap on BreakContinue comes before the gate's answer,
    // and each row then adds either that answer or a child's taps.
    const std::string toTheBreak = "wait 900\ntap Play\nuntil scene break\nwait 1\ntap BreakContinue\nwait 0.3\n";
    struct Row {
        const char* what;
        std::string stored, script;
        // The full order of scenes, starting with the title. A list that ends in "break" also
        // proves that the break was never left.
        std::vector<std::string> scenes;
        int status;
    };
    const Row rows[] = {
        {"reminder off: no break", kLater, "wait 900\ntap Play\nuntil scene farming\n", {"mainmenu", "farming"}, 0},
        {"15 minutes: the break, then the scene that waited",
         kLater + "playReminder 15\n",
         toTheBreak + "answer ParentalGate\nuntil scene farming\n",
         {"mainmenu", "break", "farming"},
         0},
        {"taps do not end the break",
         kLater + "playReminder 15\n",
         toTheBreak + "press 0 -0.5\nwait 3.2\nrelease\ntap GateKey7\ntap GateKey7\nwait 5\n",
         {"mainmenu", "break"},
         0},
        {"not yet time: no break",
         kLater + "playReminder 30\n",
         "wait 900\ntap Play\nuntil scene farming\n",
         {"mainmenu", "farming"},
         0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TempDir dir;
        OliveRun run = play(dir, r.stored, r.script, "on");  // online, so test interstitials are loaded
        // Unlike in the corner test, a wrong status does not stop the test, so the scene, voice
        // and ad checks still report.
        EXPECT_EQ(run.status, r.status) << run.err;
        EXPECT_EQ(traceOf(run.out, "scene"), r.scenes);
        auto sounds = traceOf(run.out, "sound");
        bool spoke = std::find(sounds.begin(), sounds.end(), "BreakVoice") != sounds.end();
        // The size is tested first so that the index stays in range. {"mainmenu", "farming"} gives
        // false, {"mainmenu", "break", "farming"} gives true.
        bool onBreak = r.scenes.size() > 1 && r.scenes[1] == "break";
        // Checks both directions: the voice must be heard on a break and must be absent without
        // one.
        EXPECT_EQ(spoke, onBreak);
        // Ads are counted over the whole run, so the row that goes on from the break to farming
        // must show none after the break either.
        auto ads = traceOf(run.out, "ad");
        // Play's loading bar ends with an interstitial, but not on the way to a break.
        EXPECT_EQ(std::count(ads.begin(), ads.end(), "interstitial show"), onBreak ? 0 : 1);
    }
}

}  // namespace
