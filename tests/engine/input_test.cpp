// The pointer and the on-screen button (triggers and gravity: physics_test.cpp).

#include <gtest/gtest.h>

#include "engine/core/button.h"
#include "tests/support/test_world.h"

using eng::PointerEvent;
using test::Recorder;
using test::TestWorld;

namespace {

// The log in calls is filled by Recorder behaviours through a static pointer, so entries of the
// form "Name.event" from all objects end up in one list, in the order the hooks ran. Tests clear
// it when the setup's own entries would get in the way.
struct InputTest : ::testing::Test {
    TestWorld t;
    std::vector<std::string> calls;
    void SetUp() override {
        Recorder::sink = &calls;
        t.build(R"([{"name": "Main Camera", "position": [0, 0, -10], "camera": {}}])"_json);
    }
    // The sink is static and outlives the fixture, while calls is destroyed with it; without the
    // reset the pointer would dangle into the next test.
    void TearDown() override { Recorder::sink = nullptr; }
    // Matches whole entries, so "Script.number" would not count "Script.number:3".
    long count(const std::string& what) const { return std::count(calls.begin(), calls.end(), what); }
};

/// Removes the drag of whatever enters it, as a basket takes over a held olive.
struct Taker : eng::Script<Taker> {
    // Runs while the other object is still held, so the behaviour that took the press disappears
    // in the middle of it.
    void OnTriggerEnter(eng::Object& other) override { other.destroyBehaviour<Recorder>(); }
};

}  // namespace

// All four colliders cover the origin. Hidden has the highest order but an alpha of 0, so it does
// not count as drawn, and Front with order 5 wins over Back with order 1. Zone has no sprite and
// comes after the drawn ones.
TEST_F(InputTest, PressGoesToTheFrontmostDrawnColliderAndTriggersNeverSteal) {
    t.build(R"([{"name": "Back", "sprite": {"image": "box.svg", "order": 1}, "collider": {"size": [2, 2, 1]}},
                {"name": "Front", "sprite": {"image": "box.svg", "order": 5}, "collider": {"size": [2, 2, 1]}},
                {"name": "Hidden", "sprite": {"image": "box.svg", "order": 9, "color": [1, 1, 1, 0]}, "collider": {"size": [2, 2, 1]}},
                {"name": "Zone", "collider": {"size": [3, 3, 1]}}])"_json);
    EXPECT_EQ(t.world.hitTest({0, 0}), &t.get("Front"));
    // The drawn boxes end at x 1 and Zone at 1.5, so 1.3 lies in Zone alone.
    EXPECT_EQ(t.world.hitTest({1.3f, 0}), &t.get("Zone")) << "a zone still takes presses where nothing is drawn";
    // No frame runs before the next check: hitTest must read the enabled flag at the moment it is
    // asked.
    t.get("Front").get<eng::Collider>()->enabled = false;
    EXPECT_EQ(t.world.hitTest({0, 0}), &t.get("Back"));
}

// The expected list fixes the order inside a frame: the press is delivered before Start of a
// behaviour just added. The frame of the press and the frame of the release give no drag, the two
// frames between give one each, and the second of those has no Move event, so a drag follows from
// holding and not from moving.
TEST_F(InputTest, DragEveryFrameReleaseWhereverAndSecondFingersIgnored) {
    t.build(R"([{"name": "Can", "collider": {}}])"_json);
    t.get("Can").addBehaviour<Recorder>();
    calls.clear();
    t.pointer(PointerEvent::Type::Down, 0, 0);
    t.frame();
    // Events pushed straight into the input carry screen pixels and a pointer id, while t.pointer
    // takes world positions. Id 7 goes down and up while the first finger holds the can, and
    // neither may start or end a press.
    t.world.input().push({PointerEvent::Type::Down, {5, 5}, 7});  // a second finger
    t.world.input().push({PointerEvent::Type::Up, {5, 5}, 7});
    t.pointer(PointerEvent::Type::Move, 4, 2);
    t.frame();
    t.frame();
    t.pointer(PointerEvent::Type::Up, 4, 2);  // far from the can
    t.frame();
    t.frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"Can.down", "Can.Start", "Can.drag", "Can.drag", "Can.up"}));
}

// The basket's Taker removes the Recorder during the trigger entry, so the later Up finds no
// behaviour to deliver to. The olive needs its body here, as without one no entry would be
// reported.
TEST_F(InputTest, ADropTargetThatRemovesTheDragEndsItWithoutARelease) {
    t.build(R"([{"name": "Olive", "collider": {"size": [0.5, 0.5, 1]}, "body": {}},
                {"name": "Basket", "position": [3, 0], "collider": {}}])"_json);
    t.get("Olive").addBehaviour<Recorder>();
    t.get("Basket").addBehaviour<Taker>();
    t.pointer(PointerEvent::Type::Down, 0, 0);
    t.frame();
    t.get("Olive").setPosition({3, 0, 0});  // carried over the basket
    t.frame();
    t.pointer(PointerEvent::Type::Up, 3, 0);
    t.frame();
    t.frame();
    EXPECT_EQ(count("Olive.up"), 0);
    EXPECT_EQ(t.get("Olive").behaviour<Recorder>(), nullptr);
}

TEST_F(InputTest, TapsInTheBarsPressNothing) {
    // At 21:9 a height of 720 gives a view 1680 wide, and (2400 - 1680) / 2 = 360. The tap at x 10
    // is therefore inside the left bar.
    t.world.setViewport(eng::Viewport::fit(2400, 720));  // wider than 21:9: bars of 360 left and right
    t.build(R"([{"name": "Wide", "collider": {"size": [30, 30, 1]}}])"_json);
    t.get("Wide").addBehaviour<Recorder>();
    calls.clear();
    t.world.input().push({PointerEvent::Type::Down, {10, 300}, 0});
    t.frame();
    t.world.input().push({PointerEvent::Type::Up, {10, 300}, 0});
    t.frame();
    EXPECT_EQ(count("Wide.down"), 0);
}

// On a 4:3 screen the scene is drawn below the 16:9 view too; a thing waiting wholly below it
// (the Next button before it rises) is not drawn there and must not be pressed, while one
// reaching into the view still is, also by its part outside.
TEST_F(InputTest, ThingsWaitingWhollyOutsideTheViewCannotBePressed) {
    t.world.setViewport(eng::Viewport::fit(960, 720));  // the view is 960x540, 90 px below it
    const float bottom = t.world.screenToWorld({480, 630}).y;
    struct Case {
        const char* name;
        float y;  // the 1x1 collider's centre, relative to the view's bottom edge
        int downs;
    };
    for (const Case& c : {Case{"Waiting", -0.6f, 0}, Case{"Reaching", -0.3f, 1}}) {
        SCOPED_TRACE(c.name);
        t.build(nlohmann::json::array(
            {{{"name", c.name}, {"position", {0, bottom + c.y}}, {"collider", {{"size", {1, 1, 1}}}}}}));
        t.get(c.name).addBehaviour<Recorder>();
        calls.clear();
        eng::Vec2 at = t.world.worldToScreen({0, bottom + c.y - 0.2f, 0});
        ASSERT_GT(at.y, 630) << "pressed below the view";
        t.world.input().push({PointerEvent::Type::Down, at, 0});
        t.frame();
        t.world.input().push({PointerEvent::Type::Up, at, 0});
        t.frame();
        EXPECT_EQ(count(std::string(c.name) + ".down"), c.downs);
        t.world.destroy(t.get(c.name));
        t.frame();
    }
}

namespace {
// The Valve's Button calls operations on another object, Script, whose Recorder logs them. The
// three sprite names share one picture, so the tests compare the name in image.
struct ButtonTest : InputTest {
    void SetUp() override {
        InputTest::SetUp();
        t.build(R"([{"name": "Script", "behaviours": [{"class": "Recorder"}]},
                    {"name": "Valve", "position": [0, 0], "scale": [1, 1, 1], "collider": {},
                     "sprite": {"image": "up", "sprites": {"up": "box.svg", "down": "box.svg", "done": "box.svg"}},
                     "behaviours": [{"class": "Button", "targetObject": "Script", "TouchDown": "ping", "TouchUp": "number",
                                     "ObjectNumber": 3, "buttonDownSprite": "down", "buttonPressedSprite": "done",
                                     "buttonUpSprite": "up", "targetScale": 1.2}]}])"_json);
        // Lets the Start hooks run, so that clearing the log leaves it empty for the test.
        t.frame();
        calls.clear();
    }
    eng::Sprite& sprite() { return *t.get("Valve").get<eng::Sprite>(); }
};
}  // namespace

TEST_F(ButtonTest, ACompletedPressCallsTouchDownThenTouchUpWithItsNumber) {
    t.pointer(PointerEvent::Type::Down, 0, 0);
    t.advance(0.1f);
    EXPECT_EQ(sprite().image, "down");
    EXPECT_NEAR(t.get("Valve").localScale().x, 1.2f, 1e-3);
    t.pointer(PointerEvent::Type::Up, 0, 0);
    t.frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"Script.ping", "Script.number:3"}));
    EXPECT_EQ(sprite().image, "done");
    // The "done" look is a passing one: it shows in the frame after the release and has given way
    // to "up" 0.4 seconds later, with the scale back at 1.
    t.advance(0.4f);
    EXPECT_EQ(sprite().image, "up");
    EXPECT_NEAR(t.get("Valve").localScale().x, 1, 1e-3);
}

TEST_F(ButtonTest, ReleasingElsewhereCallsNothingAndADisabledButtonIgnoresPresses) {
    t.pointer(PointerEvent::Type::Down, 0, 0);
    t.frame();
    t.pointer(PointerEvent::Type::Move, 3, 0);
    t.frame();
    // The image goes back to "up" and not to "done", which is kept for a completed press.
    EXPECT_EQ(sprite().image, "up") << "leaving the button shows the released look";
    t.pointer(PointerEvent::Type::Up, 3, 0);
    t.frame();
    EXPECT_EQ(calls, std::vector<std::string>{"Script.ping"}) << "only the TouchDown call";

    t.get("Valve").behaviour<eng::Button>()->setEnabled(false);
    calls.clear();
    t.pointer(PointerEvent::Type::Down, 0, 0);
    t.frame();
    t.pointer(PointerEvent::Type::Up, 0, 0);
    t.frame();
    EXPECT_TRUE(calls.empty());
}

// Focus lost while held: the press ends as a release does, but a button does not click, and
// a release that comes later (in another window) changes nothing.
TEST_F(ButtonTest, ACancelledPressEndsWithoutAClick) {
    t.get("Valve").addBehaviour<Recorder>();
    t.pointer(PointerEvent::Type::Down, 0, 0);
    t.advance(0.1f);
    calls.clear();
    t.world.input().push({PointerEvent::Type::Cancel, {}, 0});
    t.advance(0.5f);
    EXPECT_EQ(calls, std::vector<std::string>{"Valve.up"}) << "the release hooks run, no TouchUp call";
    EXPECT_EQ(t.world.pressed(), nullptr);
    EXPECT_FALSE(t.world.input().pointerDown());
    EXPECT_EQ(sprite().image, "up");
    EXPECT_NEAR(t.get("Valve").localScale().x, 1, 1e-3);
    t.pointer(PointerEvent::Type::Up, 0, 0);
    t.world.input().push({PointerEvent::Type::Cancel, {}, 0});  // nothing held: nothing to end
    t.frame();
    EXPECT_EQ(calls, std::vector<std::string>{"Valve.up"});
    t.pointer(PointerEvent::Type::Down, 0, 0);  // and the next press is a press as before
    t.frame();
    t.pointer(PointerEvent::Type::Up, 0, 0);
    t.frame();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Valve.up", "Script.ping", "Valve.down", "Script.number:3", "Valve.up"}));
}

// The can is pressed before it has a Recorder. Nothing moves the can itself, so the second press
// at the origin finds it again, and the totals of one down and one drag belong to that press
// alone.
TEST_F(InputTest, ABehaviourAddedWhileHeldGetsNoDragOrReleaseOfThatPress) {
    // A drop target hands the object a fresh drag while the finger still holds it: the new
    // behaviour must wait for a press of its own.
    t.build(R"([{"name": "Can", "collider": {}}])"_json);
    t.pointer(PointerEvent::Type::Down, 0, 0);
    t.frame();
    t.get("Can").addBehaviour<Recorder>();
    calls.clear();
    t.pointer(PointerEvent::Type::Move, 1, 0);
    t.frame();
    t.pointer(PointerEvent::Type::Up, 1, 0);
    t.frame();
    EXPECT_EQ(count("Can.drag"), 0);
    EXPECT_EQ(count("Can.up"), 0);
    t.pointer(PointerEvent::Type::Down, 0, 0);
    t.frame();
    t.frame();
    EXPECT_EQ(count("Can.down"), 1);
    EXPECT_EQ(count("Can.drag"), 1);
}
