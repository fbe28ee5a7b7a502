// The shared cues: praise, level start, the Next button and the hint arrow placement, on the
// game's own shared scene pieces.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/button.h"
#include "shell/effects/motion_effect.h"
#include "shell/scene/cues.h"
#include "shell/scene/scene_script.h"
#include "tests/shell/shell_world.h"

using shelltest::ShellWorld;

namespace {

using Pair = std::pair<std::string, std::string>;  // burst, voice

/// What one cue played, in the order it played it.
struct Played {
    std::vector<std::string> bursts, voices;
    bool burstFirst = true;
};

// Reads the world's log from index `from`, so a test that notes `t.lines.size()` before a cue sees
// what that cue added and nothing from earlier draws. The prefixes are nine and six characters
// long: "particle 2" becomes burst "2" and "sound hurrah" becomes voice "hurrah". Lines of other
// kinds are skipped.
Played playedSince(const ShellWorld& t, std::size_t from) {
    Played p;
    for (std::size_t i = from; i < t.lines.size(); ++i) {
        const std::string& l = t.lines[i];
        if (l.rfind("particle ", 0) == 0) {
            // A burst after any voice clears the flag for good. With no burst or no voice the flag
            // stays true, so it means something only once the counts have been checked.
            if (!p.voices.empty()) p.burstFirst = false;
            p.bursts.push_back(l.substr(9));
        } else if (l.rfind("sound ", 0) == 0) {
            p.voices.push_back(l.substr(6));
        }
    }
    return p;
}

struct CuesTest : ::testing::Test {
    ShellWorld t;
    void SetUp() override {
        t.addCamera();
        t.build(R"([{"include": "shared/praise"}, {"include": "shared/voices"}])"_json);
        // The fixed seed makes the draws repeat from run to run, so the frequency bounds below do
        // not fail by chance.
        t.world.random().seed(20240611);
    }
};

}  // namespace

TEST_F(CuesTest, PraiseCuePlaysOneRowOfTheTableAndEveryRowComesUp) {
    // Burst and voice are compared as a pair because each burst goes with two voices. Separate
    // checks would let "1" with "hurrah" pass, though no row holds it.
    const std::set<Pair> table{{"1", "amazing"},  {"2", "hurrah"},   {"3", "rbest"},
                               {"1", "goodwork"}, {"2", "nicework"}, {"3", "didit"}};
    std::map<Pair, int> seen;
    const int draws = 1200;
    for (int i = 0; i < draws; ++i) {
        std::size_t from = t.lines.size();
        shell::praiseCue(t.world);
        t.world.advance(3);  // the line speaks to its end; the next draw finds the voice free
        Played p = playedSince(t, from);
        ASSERT_EQ(p.bursts.size(), 1u) << "draw " << i;
        ASSERT_EQ(p.voices.size(), 1u) << "one voice per cue, draw " << i;
        EXPECT_TRUE(p.burstFirst) << "the burst goes off before the voice";
        Pair pair{p.bursts[0], p.voices[0]};
        ASSERT_TRUE(table.count(pair)) << pair.first << " with " << pair.second << " is not a row of the table";
        ++seen[pair];
    }
    EXPECT_EQ(seen.size(), table.size()) << "each of the six rows occurs";
    for (auto& [pair, n] : seen) {
        // An even draw gives 1200 / 6 = 200 per row, so 131 to 269 pass. The standard deviation is
        // about 13, which puts the bounds more than five of them away.
        EXPECT_GT(n, draws / 6 - 70) << pair.second << " comes up too rarely";
        EXPECT_LT(n, draws / 6 + 70) << pair.second << " comes up too often";
    }
    EXPECT_TRUE(t.of("miss").empty());
}

TEST_F(CuesTest, PraiseVoiceSpeaksOneOfTheSixLinesAndNoBurst) {
    std::set<std::string> voices;
    // With even odds, the chance that 300 draws miss a given line is (5/6)^300, which is
    // practically zero, so the set comparison can demand all six.
    for (int i = 0; i < 300; ++i) {
        std::size_t from = t.lines.size();
        shell::praiseVoice(t.world);
        t.world.advance(3);
        Played p = playedSince(t, from);
        ASSERT_TRUE(p.bursts.empty());
        ASSERT_EQ(p.voices.size(), 1u);
        voices.insert(p.voices[0]);
    }
    EXPECT_EQ(voices, (std::set<std::string>{"amazing", "hurrah", "rbest", "goodwork", "nicework", "didit"}));
}

TEST_F(CuesTest, LevelStartPlaysLetsplayAndTheShowerTogether) {
    shell::levelStartCue(t.world);
    // No time passes between the cue and these checks, so the sound and the shower must both be
    // logged within the call itself.
    EXPECT_EQ(t.of("sound"), std::vector<std::string>{"letsplay"});
    EXPECT_EQ(t.of("particle"), std::vector<std::string>{"4"});
}

// --- The Next button ---

namespace {

/// The smallest scene script: it runs the entrance and notes the Next button's call.
struct Stage : shell::SceneScript<Stage> {
    // Static, so the test can read the count without holding the instance. It outlives a world,
    // which is why the test sets it to zero before using it.
    static inline int nextCalls = 0;
    static void operations(eng::Operations<Stage>& ops) { ops.add("nextBtn", &Stage::nextBtn); }
    void nextBtn() { ++nextCalls; }
    void enter() { nextButtonEntrance(); }
};

}  // namespace

TEST(NextButton, SlidesInAndCallsTheSceneScriptEvenWhileStillSliding) {
    ShellWorld t;
    t.registry.add<Stage>("Stage");
    t.addCamera();
    // The scene script comes after the button in the data, as it may in any scene.
    t.build(R"([{"include": "shared/next", "position": [2.5, -4.4]},
                {"name": "Farming", "behaviours": [{"class": "Stage"}]}])"_json);
    Stage::nextCalls = 0;
    t.frame();
    eng::Object& next = t.get("Next");
    t.get("Farming").behaviour<Stage>()->enter();
    // The slide is timed from `enter()`: 0.45 s still falls within the wait, and the further 0.3 s
    // below leads about a quarter of a second into the movement.
    t.advance(0.45f);
    EXPECT_FLOAT_EQ(next.position().y, -4.4f) << "the entrance waits 0.5 s";

    t.advance(0.3f);
    // The position is read just before the press because the button is moving; pressing where it
    // started or where it ends up could miss it.
    eng::Vec3 sliding = next.position();
    ASSERT_GT(sliding.y, -3.2f) << "in view by now";
    t.press(sliding.x, sliding.y);
    t.release(sliding.x, sliding.y);
    t.frame();
    EXPECT_EQ(Stage::nextCalls, 1) << "pressing Next while it slides calls nextBtn at once";

    t.advance(1);
    // The button has risen 1.92, from -4.4 to -2.48, while x keeps the 2.5 given in the data. The
    // early press must not have stopped the slide short.
    EXPECT_NEAR(next.localPosition().x, 2.5, 1e-4) << "it rises where the scene data places it";
    EXPECT_NEAR(next.localPosition().y, -2.48, 1e-4);
    EXPECT_TRUE(t.of("miss").empty());
}

// --- The hint arrow placement ---

namespace {

struct Placement {
    const char* name;
    shell::ArrowPlacement how;
    float alphaAfter;
    bool leftEffectStays;
    // googletest prints a parameter through this operator, so a failure shows the variant's name
    // instead of raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const Placement& p) { return os << p.name; }
};

class PlaceArrow : public ::testing::TestWithParam<Placement> {
protected:
    ShellWorld t;
    void SetUp() override {
        t.addCamera();
        // The arrow starts with both effects, so a placement has an old bob to replace and a
        // left-arrow effect to remove or keep.
        t.build(R"([{"include": "shared/arrow", "position": [-2, 1],
                     "behaviours": [{"class": "DownArrowEffect"}, {"class": "LeftArrowEffect"}]}])"_json);
        t.advance(0.3f);  // bobbing from the data's place
    }
    // Counts matches, each comparison adding 0 or 1, because a lookup by name would not reveal a
    // second copy of the effect.
    int effects() {
        int n = 0;
        for (auto& b : t.get("Arrow").behaviours()) n += b->className() == "DownArrowEffect";
        return n;
    }
};

}  // namespace

TEST_P(PlaceArrow, PlacedTwiceItBobsOnceFromTheNewPlace) {
    const Placement& c = GetParam();
    eng::Object& arrow = t.get("Arrow");
    shell::placeHintArrow(t.world, 3, 2, c.how);
    // Lets the first placement's bob get under way, so the second call has to replace a running
    // tween. A leftover one would show as a second tween or as pull toward (3, 2).
    t.advance(0.4f);
    shell::placeHintArrow(t.world, 1, -1, c.how);
    EXPECT_FLOAT_EQ(arrow.get<eng::Sprite>()->color.a, c.alphaAfter);
    t.frame();

    EXPECT_EQ(effects(), 1) << "one down-arrow effect";
    EXPECT_EQ(shell::findMotion(arrow, "LeftArrowEffect") != nullptr, c.leftEffectStays);
    EXPECT_EQ(t.world.tweens().countFor(arrow), 1u) << "one bobbing tween";
    // Both start outside the expected range of -1.2 to -1, on the wrong side, so the first frame
    // replaces them and they cannot hide a missing bob.
    float low = 1, high = -2;
    for (int i = 0; i < 120; ++i) {
        t.frame();
        eng::Vec3 p = arrow.position();
        ASSERT_NEAR(p.x, 1, 1e-4) << "frame " << i;
        low = std::min(low, p.y), high = std::max(high, p.y);
    }
    EXPECT_NEAR(high, -1, 0.01) << "bobs from the new place";
    EXPECT_NEAR(low, -1.2, 0.01) << "and 0.2 below it";
    EXPECT_FLOAT_EQ(arrow.get<eng::Sprite>()->color.a, c.alphaAfter) << "bobbing leaves the alpha alone";
}

// Here no frame runs between the two calls, so the second has to replace an effect that has not
// had a frame yet. Without that, two effects would bob the same arrow.
TEST_P(PlaceArrow, PlacedTwiceInOneFrameStillBobsOnce) {
    const Placement& c = GetParam();
    eng::Object& arrow = t.get("Arrow");
    shell::placeHintArrow(t.world, 3, 2, c.how);
    shell::placeHintArrow(t.world, 1, -1, c.how);
    t.frame();
    EXPECT_EQ(effects(), 1);
    EXPECT_EQ(t.world.tweens().countFor(arrow), 1u);
    t.advance(0.5f);
    // About half a second after placement the arrow is at the bottom of its bob: -1 - 0.2 = -1.2.
    EXPECT_NEAR(arrow.position().y, -1.2, 0.01);
}

// Each variant after the first changes one option and leaves the others at their defaults. The
// names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Variants, PlaceArrow,
                         ::testing::Values(Placement{"Common", {}, 1, false},
                                           Placement{"EndsHidden", {.endShown = false}, 0, false},
                                           Placement{"KeepsLeftEffect", {.removeLeftEffect = false}, 1, true}),
                         [](const auto& p) { return std::string(p.param.name); });
