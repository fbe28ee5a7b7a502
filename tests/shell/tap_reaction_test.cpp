// Props that answer a tap while the child waits: a short movement and the prop's own sound,
// nothing when the prop is a step's own control at that moment, and never a call into a script.

#include <gtest/gtest.h>

#include "engine/core/button.h"
#include "shell/effects/tap_reaction.h"
#include "tests/shell/shell_world.h"

using shelltest::ShellWorld;

namespace {

// A world with one prop, "Sun" at (1, 1), and a "Script" object whose Recorder would note any call
// reaching it.
struct Prop : ShellWorld {
    explicit Prop(const std::string& kind, bool asControl = false) {
        addCamera();
        nlohmann::json prop = {{"name", "Sun"},
                               {"position", {1, 1}},
                               {"sprite", {{"image", "shared/dot.svg"}, {"size", {1, 1}}}},
                               {"collider", {{"size", {1, 1, 1}}}},
                               {"sound", {{"clip", "pop.ogg"}}},
                               {"behaviours", {{{"class", "TapReaction"}, {"kind", kind}}}}};
        // The Button sits on the same object as the TapReaction, so one tap reaches both; its
        // release sends ping to Script.
        if (asControl)
            prop["behaviours"].push_back({{"class", "Button"}, {"TouchUp", "ping"}, {"targetObject", "Script"}});
        build({{{"name", "Script"}, {"behaviours", {{{"class", "Recorder"}}}}}, prop});
        frame();
    }
    // A pointer event is handled on the next frame, so press and release each get a frame of their
    // own.
    void tap() {
        press(1, 1);
        frame();
        release(1, 1);
        frame();
    }
    eng::Object& sun() { return get("Sun"); }
};

}  // namespace

TEST(TapReaction, EachKindMovesThePropAndPutsItBackWithItsSound) {
    struct Case {
        const char* kind;
        float (*moved)(const eng::Object&);
    };
    // Each function gives 0 at rest. The turning kinds count as moved when z lies between 1 and
    // 359 degrees, so a tilt either way shows: 350 gives 170, below 179, while 0.5 gives 179.5 and
    // does not.
    const Case cases[] = {
        {"hop", [](const eng::Object& o) { return o.localPosition().y - 1; }},
        {"puff", [](const eng::Object& o) { return o.localScale().x - 1; }},
        {"wiggle", [](const eng::Object& o) { return std::fabs(o.localEulerAngles().z - 180) < 179 ? 1.0f : 0.0f; }},
        {"spin", [](const eng::Object& o) { return std::fabs(o.localEulerAngles().z - 180) < 179 ? 1.0f : 0.0f; }},
    };
    for (const Case& c : cases) {
        Prop t(c.kind);
        t.tap();
        // 12 frames at 1/60 s, which must land while the prop is still out of place.
        t.advance(0.2f);
        EXPECT_GT(c.moved(t.sun()), 0.01f) << c.kind << " answers";
        // The trace names the sounding object, not its clip; comparing the whole list also rules
        // out a second sound.
        EXPECT_EQ(t.of("sound"), std::vector<std::string>{"Sun"}) << c.kind;
        t.advance(0.6f);
        EXPECT_EQ(t.sun().localPosition(), (eng::Vec3{1, 1, 0})) << c.kind;
        EXPECT_EQ(t.sun().localScale(), (eng::Vec3{1, 1, 1})) << c.kind;
        EXPECT_NEAR(t.sun().localEulerAngles().z, 0, 1e-3) << c.kind << " settles where it was";
    }
}

TEST(TapReaction, AStepsOwnControlAnswersOnlyAsTheStepAndNeverCallsAScript) {
    std::vector<std::string> calls;
    // The sink is static, so it is set before a Prop is built and cleared before `calls` goes out
    // of scope.
    test::Recorder::sink = &calls;
    auto steps = [&] {  // the calls a step would make, the script's own hooks left out
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c != "Script.Awake" && c != "Script.Start") out.push_back(c);
        return out;
    };
    {
        Prop t("hop", true);
        t.tap();
        t.advance(0.2f);
        EXPECT_EQ(t.sun().localPosition(), (eng::Vec3{1, 1, 0})) << "the button is the step: no hop";
        EXPECT_EQ(steps(), std::vector<std::string>{"Script.ping"});
    }
    // Drops the first world's ping, so the last check judges the plain prop alone.
    calls.clear();
    {
        Prop t("hop");
        t.tap();
        t.advance(0.1f);
        t.tap();  // while it still hops: let be
        t.advance(1);
        // Two taps but one sound: the second tap started nothing.
        EXPECT_EQ(t.of("sound").size(), 1u);
        EXPECT_EQ(t.sun().localPosition(), (eng::Vec3{1, 1, 0}));
    }
    test::Recorder::sink = nullptr;
    EXPECT_TRUE(steps().empty()) << "a prop's answer is no step";
}
