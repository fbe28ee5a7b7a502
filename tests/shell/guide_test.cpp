// The guide: the step's instruction when its target is at rest, the hand after 7 s without a
// touch, every 10 s, three times with the line and then alone every 30 s, stopped by a touch,
// never on a covered target, never over the target's centre, and at once after a wrong drop;
// the instruction only while its step is still to be done.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/components.h"
#include "shell/scene/guide.h"
#include "tests/shell/shell_world.h"

using shelltest::ShellWorld;

namespace {

struct GuideWorld : ShellWorld {
    GuideWorld() {
        addCamera();
        build(R"([{"include": "shared/voices"}, {"include": "shared/ui_sounds"}, {"include": "shared/arrow"},
                  {"include": "shared/guide"}])"_json);
    }
    void addMole() {
        build(R"([{"name": "Mole", "position": [-2, 0], "prompt": {"say": "Tap the mole!"},
                   "sprite": {"image": "farming/mole.svg", "size": [1.5, 1.5]}, "collider": {"size": [1.5, 1.5, 1]}}])"_json);
    }
    /// A drag step: the olive at (-3, 0) goes into the basket at (3, -1).
    void addOliveAndBasket() {
        build(R"([{"name": "Basket", "position": [3, -1], "collider": {"size": [1.5, 1.0, 1]}},
                  {"name": "Olive", "position": [-3, 0], "prompt": {"say": "Pick the olives!", "to": "Basket"},
                   "sprite": {"image": "farming/olive_green.svg", "size": [0.6, 0.6]}, "collider": {"size": [0.6, 0.6, 1]},
                   "behaviours": [{"class": "leaves_Drag"}]}])"_json);
    }
    /// Game time of every `hint` line and every spoken line, as "TIME KIND TEXT".
    std::vector<std::pair<double, std::string>> events;
    void record() {
        world.trace().setSink([this](double t, std::string_view kind, std::string_view text) {
            if (kind == "hint" || kind == "sound" || kind == "hush")
                events.emplace_back(t, std::string(kind) + " " + std::string(text));
        });
    }
    std::vector<double> hints() const {
        std::vector<double> t;
        for (auto& [at, e] : events)
            if (e.rfind("hint ", 0) == 0) t.push_back(at);
        return t;
    }
    int said(const std::string& line) const {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](auto& e) { return e.second == "sound " + line; }));
    }
    float handAlpha() { return get("Hand").get<eng::Sprite>()->color.a; }
};

}  // namespace

TEST(Guide, SpeaksTheStepThenShowsTheHandAfterSevenSecondsEveryTenThreeTimesThenAloneEveryThirty) {
    GuideWorld g;
    g.record();
    g.addMole();
    g.advance(90);
    std::vector<double> hints = g.hints();
    ASSERT_EQ(hints.size(), 5u);
    double begun = shell::Guide::kSettleSeconds;
    EXPECT_NEAR(hints[0], begun + 7, shell::Guide::kChooseEvery + 0.05);
    EXPECT_NEAR(hints[1] - hints[0], 10, 0.05);
    EXPECT_NEAR(hints[2] - hints[1], 10, 0.05);
    EXPECT_NEAR(hints[3] - hints[2], 30, 0.05) << "help never simply stops";
    EXPECT_NEAR(hints[4] - hints[3], 30, 0.05);
    EXPECT_EQ(g.said("tap-the-mole"), 4)
        << "once when the step begins, again with each of the three hints; the reminders are the hand alone";
    EXPECT_EQ(g.events[0].second, "sound tap-the-mole");
    EXPECT_EQ(g.events[1].second, "hint Mole");
}

TEST(Guide, ATouchStopsTheHandAndTheNextHintWaitsSevenSecondsAgain) {
    GuideWorld g;
    g.record();
    g.addMole();
    g.advance(8);
    ASSERT_EQ(g.hints().size(), 1u);
    ASSERT_GT(g.handAlpha(), 0);
    g.press(3, 2);  // anywhere
    g.frame();
    EXPECT_EQ(g.handAlpha(), 0);
    g.release(3, 2);
    g.frame();
    double touched = g.world.time();
    g.advance(12);
    ASSERT_EQ(g.hints().size(), 2u);
    EXPECT_GE(g.hints()[1] - touched, 7 - 0.05) << "seven seconds after the touch";
    EXPECT_GE(g.hints()[1] - g.hints()[0], 10 - 0.05) << "and ten after the last hint";
}

TEST(Guide, ShowsNothingOnATargetThatAPanelCovers) {
    GuideWorld g;
    g.record();
    g.addMole();
    g.build(
        R"([{"name": "Panel", "position": [0, 0], "sprite": {"image": "shared/panel.svg", "size": [8, 5], "order": 400},
                 "collider": {"size": [8, 5, 1]}}])"_json);
    g.advance(20);
    EXPECT_TRUE(g.events.empty()) << g.events.front().second;
    g.get("Panel").setActive(false);
    g.advance(8);
    EXPECT_EQ(g.said("tap-the-mole"), 2);
    EXPECT_EQ(g.hints().size(), 1u);
}

// On a tablet and on a phone, where the hand is bigger: its picture never reaches the centre.
TEST(Guide, TheHandNeverCoversTheTargetsCentre) {
    for (eng::Vec2 screen : {eng::Vec2{1024, 768}, eng::Vec2{2400, 1080}}) {
        SCOPED_TRACE(screen.x);
        GuideWorld g;
        g.world.setViewport(eng::Viewport::fit(screen.x, screen.y));
        g.addMole();
        g.advance(7.3f);
        eng::Vec3 c = g.get("Mole").position();
        float shown = 0, tallest = 0;
        for (int f = 0; f < 60 * 3; ++f) {
            g.frame();
            eng::Object& hand = g.get("Hand");
            auto* s = hand.get<eng::Sprite>();
            shown = std::max(shown, s->color.a);
            if (s->color.a == 0) continue;
            float w = s->size.x * hand.localScale().x, h = s->size.y * hand.localScale().y;
            tallest = std::max(tallest, h);
            float left = hand.position().x - s->pivot.x * w, bottom = hand.position().y - s->pivot.y * h;
            bool covers = c.x >= left && c.x <= left + w && c.y >= bottom && c.y <= bottom + h;
            ASSERT_FALSE(covers) << "frame " << f;
        }
        EXPECT_EQ(shown, 1) << "the hand did show";
        // Twice the 1.15 units it once was on a phone; a little smaller on a tablet.
        EXPECT_NEAR(tallest, screen.x / screen.y > 1.9f ? 2.3f : 1.8f, 0.01f);
    }
}

// A prompt may name the part to show: the bunch's leaves above its olives, not the olives.
TEST(Guide, TheHandShowsThePartThePromptNames) {
    GuideWorld g;
    g.build(R"([{"name": "Bunch", "position": [-2, 0], "prompt": {"say": "Tap the leaves!", "at": [0, 0.9]},
                 "sprite": {"image": "farming/mole.svg", "size": [1.5, 1.5]}, "collider": {"size": [1.5, 1.7, 1]}}])"_json);
    g.advance(8.3f);  // into the hint, between its presses
    eng::Object& hand = g.get("Hand");
    ASSERT_GT(hand.get<eng::Sprite>()->color.a, 0);
    eng::Vec2 tip = shell::Guide::restingTip({-2, 0.9f}, hand.get<eng::Sprite>()->size.y * hand.localScale().y);
    EXPECT_NEAR(hand.position().x, tip.x, 0.06f);
    EXPECT_NEAR(hand.position().y, tip.y, 0.1f);
}

// By the screen's right edge (a close button in a tablet's top right corner) the hand points
// from the left, mirrored, and stays on the screen.
TEST(Guide, ByTheRightEdgeTheHandPointsFromTheLeft) {
    for (float x : {0.0f, 5.2f}) {
        SCOPED_TRACE(x);
        GuideWorld g;
        g.world.setViewport(eng::Viewport::fit(1024, 768));
        g.build(
            nlohmann::json::parse(R"([{"name": "Close", "position": [)" + std::to_string(x) +
                                  R"(, 2.3], "prompt": {"say": "Tap the mole!"}, "collider": {"size": [1, 1, 1]}}])"));
        g.advance(8.3f);
        eng::Object& hand = g.get("Hand");
        ASSERT_GT(hand.get<eng::Sprite>()->color.a, 0);
        float w = hand.get<eng::Sprite>()->size.x * hand.localScale().x;
        EXPECT_EQ(w<0, x> 5) << "mirrored only by the edge";
        float right = hand.position().x + std::max((1 - 0.175f) * w, -0.175f * w);
        EXPECT_LE(right, 11.38f / 2 + 0.01f) << "the hand stays on the screen";
    }
}

TEST(Guide, ADragHintCarriesACopyToTheDestinationAndAWrongDropBringsItBackAtOnce) {
    GuideWorld g;
    g.record();
    g.addOliveAndBasket();
    g.advance(7.4f);
    ASSERT_EQ(g.hints().size(), 1u);
    EXPECT_EQ(g.events[g.events.size() - 2].second, "hint Olive");
    g.advance(1.9f);  // the copy has arrived
    eng::Vec3 ghost = g.get("Ghost").position();
    EXPECT_NEAR(ghost.x, 3, 0.05);
    EXPECT_NEAR(ghost.y, -1, 0.05);
    EXPECT_EQ(g.get("Ghost").get<eng::Sprite>()->image, "farming/olive_green.svg");
    g.advance(1);

    // Let go beside the basket: it springs back, and the hint comes as soon as it rests.
    g.press(-3, 0);
    g.frame();
    g.move(0, 2);
    g.frame();
    g.release(0, 2);
    g.frame();
    double dropped = g.world.time();
    g.advance(1);
    ASSERT_EQ(g.hints().size(), 2u);
    EXPECT_LE(g.hints()[1] - dropped, shell::Guide::kSettleSeconds + 0.1);
}

// A tap that lifts the thing is no drop, nor is the tap elsewhere that sets it back: the hand
// waits its seven seconds as after any touch.
TEST(Guide, AThingLiftedByATapAndSetBackIsNoWrongDrop) {
    GuideWorld g;
    g.record();
    g.addOliveAndBasket();
    g.advance(1);
    for (eng::Vec2 at : {eng::Vec2{-3, 0}, eng::Vec2{0, 2.5f}}) {  // lift it, then tap beside it
        g.press(at.x, at.y);
        g.frame();
        g.release(at.x, at.y);
        g.frame();
        g.advance(0.5f);
    }
    g.advance(3);
    EXPECT_EQ(g.hints(), std::vector<double>{});
    g.advance(4);
    EXPECT_EQ(g.hints().size(), 1u) << "seven seconds after the last touch";
}

// The instruction belongs to its step: one still waiting behind another line when the child
// presses the target is never spoken; one speaking when the step is over fades out.
TEST(Guide, AStepsInstructionIsSpokenOnlyWhileTheStepIsStillToBeDone) {
    {
        GuideWorld g;
        g.record();
        g.get("letsplay").get<eng::SoundSource>()->play();
        g.addMole();
        g.advance(shell::Guide::kSettleSeconds + 0.2f);
        ASSERT_EQ(g.said("tap-the-mole"), 0) << "waits behind \"Let's play!\"";
        g.press(-2, 0);
        g.frame();
        g.release(-2, 0);
        g.advance(3);
        EXPECT_EQ(g.said("tap-the-mole"), 0) << "the child began the step before its line's turn";
    }
    {
        GuideWorld g;
        g.record();
        g.addMole();
        g.advance(shell::Guide::kSettleSeconds + 0.2f);
        ASSERT_EQ(g.said("tap-the-mole"), 1);
        g.get("Mole").get<eng::Collider>()->enabled = false;  // the step is done
        g.advance(0.3f);
        EXPECT_TRUE(
            std::any_of(g.events.begin(), g.events.end(), [](auto& e) { return e.second == "hush tap-the-mole"; }));
        EXPECT_FALSE(g.world.voices().busy()) << "faded out, and the voice is free again";
    }
}
