// What the child hears and is shown, in the built game: in every scene left alone, the hand
// shows the first step within 10 s of its instruction; over a whole autoplay loop no two voice
// lines ever overlap, scene changes included, and no two praises come within 2 s.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/voice_queue.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/scene_run.h"
#include "tests/support/voice_lines.h"

namespace {

/// A preferences folder in which the privacy notice and the consent are already answered, so
/// that the title screen shows its Play button and nothing over it.
void answerConsent(const test::TempDir& prefs) {
    std::string script = (prefs.path() / "answer.play").string();
    std::ofstream(script) << "until enabled NoticeOk\ntap NoticeOk\nanswer ConsentGate\nuntil enabled "
                             "ConsentAccept\ntap ConsentAccept\nwait 1\n";
    test::OliveRun run = test::runOlive({"--headless", "--scene", "mainmenu", "--play", script, "--prefs",
                                         prefs.path().string(), "--network", "off", "--seed", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
}

class LeftAlone : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(LeftAlone, TheHandShowsTheFirstStepWithinTenSecondsOfItsInstruction) {
    test::TempDir prefs;
    if (GetParam() == "mainmenu") answerConsent(prefs);
    test::OliveRun run = test::runOlive({"--headless", "--scene", GetParam(), "--trace", "--seconds", "40", "--seed",
                                         "5", "--prefs", prefs.path().string(), "--network", "off"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<test::TraceLine> trace = test::parseTrace(run.out);
    auto first = std::find_if(trace.begin(), trace.end(),
                              [](auto& l) { return l.kind == "sound" && test::isInstruction(l.text); });
    ASSERT_NE(first, trace.end()) << "no step's instruction was spoken";
    auto hint = std::find_if(first, trace.end(), [](auto& l) { return l.kind == "hint"; });
    ASSERT_NE(hint, trace.end()) << "no hint after \"" << first->text << "\"";
    EXPECT_LE(hint->time - first->time, 10.0) << hint->text;
    EXPECT_TRUE(std::none_of(trace.begin(), trace.end(), [](auto& l) { return l.kind == "miss"; }));
}

INSTANTIATE_TEST_SUITE_P(E2E, LeftAlone, ::testing::ValuesIn(e2e::loop()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

TEST(Voices, NoTwoLinesOverlapInAWholeAutoplayLoop) {
    test::TempDir prefs;
    test::OliveRun run = test::runOlive({"--headless", "--autoplay", "--trace", "--seed", "11", "--prefs",
                                         prefs.path().string(), "--network", "off", "--seconds", "600"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<test::TraceLine> trace = test::parseTrace(run.out);
    ASSERT_GE(std::count_if(trace.begin(), trace.end(), [](auto& l) { return l.kind == "scene"; }), 11)
        << "the run did not get round the loop";
    const auto& lines = test::spokenLines();
    // A line ends with its clip, or with its fade when it is cut short (`hush`), also at a
    // scene change: the next scene's first line waits for the last one of the scene before.
    double freeAt = 0, lastPraise = -1e9;
    std::string last;
    int spoken = 0, praise = 0, hushed = 0;
    for (const test::TraceLine& l : trace) {
        if (l.kind == "hush") {
            EXPECT_EQ(l.text, last) << "only the line speaking is hushed, at " << l.time;
            freeAt = std::min(freeAt, l.time + eng::VoiceQueue::kFadeSeconds);
            ++hushed;
        }
        if (l.kind != "sound") continue;
        auto it = lines.find(l.text);
        if (it == lines.end()) continue;
        ++spoken;
        if (!it->second.instruction && l.text != "letsplay") {
            ++praise;
            EXPECT_GE(l.time - lastPraise, 2.0 - 1e-3) << l.text << " at " << l.time << ": a second praise within 2 s";
            lastPraise = l.time;
        }
        EXPECT_GE(l.time + 1e-3, freeAt) << l.text << " at " << l.time << " over " << last;
        freeAt = l.time + it->second.seconds;
        last = l.text;
    }
    EXPECT_GT(spoken, 60);
    EXPECT_GT(praise, 30);
    EXPECT_GT(hushed, 0) << "the Next button's instruction is cut short by the scene change";
}
