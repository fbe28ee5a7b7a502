// The five drag behaviours: grabbing, following, letting go, and being taken over by a target.

#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "factory/washing_drag.h"
#include "orchard/farming_drag.h"
#include "orchard/orchard_state.h"
#include "shell/drag/drag.h"
#include "shell/drag/drag_mix_ingredients.h"
#include "shell/drag/leaves_drag.h"
#include "tests/shell/shell_world.h"

using shelltest::ShellWorld;

namespace {

// An alpha no drag writes, to tell an arrow left alone from one shown or hidden.
constexpr float kUntouched = 0.5f;

float alpha(ShellWorld& t, const std::string& name) { return t.get(name).get<eng::Sprite>()->color.a; }

/// A scene with the sounds, the hint arrows and one draggable thing, "olive", under a parent
/// so that its local and world positions differ.
struct DragScene : ShellWorld {
    // The order matters: the arrows get their marker alpha before the draggable thing exists, so a
    // drag that looks at them on starting already finds 0.5. The closing frame lets behaviours
    // passed in the data start and take the thing's place as their start.
    DragScene(const std::string& objectName = "olive", const nlohmann::json& behaviours = nlohmann::json::array()) {
        addCamera();
        build(R"([{"include": "shared/ui_sounds"}, {"include": "shared/arrows"}])"_json);
        for (const char* a : {"Arrow", "Arrow1", "Arrow2", "Arrow3", "Arrow4"})
            get(a).get<eng::Sprite>()->color.a = kUntouched;
        // Under the shelf at (1, 1, 0) the local (0.5, -0.5, 2) becomes world (1.5, 0.5, 2). Tests
        // press at world (1.5, 0.5) and compare the spring-back with the local value.
        nlohmann::json thing = {{"name", objectName},
                                {"position", {0.5, -0.5, 2}},
                                {"sprite", {{"image", "shared/dot.svg"}, {"size", {1, 1}}, {"order", 3}}},
                                {"collider", {{"size", {1, 1, 1}}}},
                                {"behaviours", behaviours}};
        build({{{"name", "Shelf"}, {"position", {1, 1, 0}}, {"children", {thing}}}});
        frame();  // the drag starts
    }
    // Finds the thing by its place under the shelf, since its name varies. Once a basket has
    // become its parent this no longer leads to it, so tests take the reference beforehand.
    eng::Object& thing() { return get("Shelf").child(0); }
};

// An empty fixture, there to run the same test for each type in the list; the scene is built in
// the test body.
template <class D>
struct EveryDrag : ::testing::Test {};
using Drags = ::testing::Types<orchard::farmingDrag, shell::leaves_Drag, factory::washing_drag, shell::Drag,
                               shell::DragMixIngredients>;
TYPED_TEST_SUITE(EveryDrag, Drags);

}  // namespace

TYPED_TEST(EveryDrag, PressedOffCentreItKeepsTheGrabbedPointUnderTheFingerAtZZero) {
    DragScene t;
    eng::Object& olive = t.thing();
    // Added by type to a scene that has already run, so it needs the next frame to start before
    // the press.
    olive.addBehaviour<TypeParam>();
    t.frame();
    ASSERT_FLOAT_EQ(olive.position().x, 1.5f);
    t.press(1.8f, 0.3f);  // 0.3 right of and 0.2 below the centre
    t.frame();
    t.frame();
    EXPECT_NEAR(olive.position().x, 1.5, 1e-4) << "no jump to the finger";
    EXPECT_NEAR(olive.position().y, 0.5, 1e-4);
    EXPECT_FLOAT_EQ(olive.position().z, 0) << "held at world z 0";
    // The grab offset of (0.3, -0.2) is kept: -0.7 - 0.3 = -1.0 and -1.2 + 0.2 = -1.0.
    t.move(-0.7f, -1.2f);
    t.frame();
    EXPECT_NEAR(olive.position().x, -1.0, 1e-4);
    EXPECT_NEAR(olive.position().y, -1.0, 1e-4);
    // Moving the finger by 0.1 each way must move the olive by exactly that, so smoothing or a
    // dead zone during the drag would fail here.
    t.move(-0.6f, -1.1f);
    t.frame();
    EXPECT_NEAR(olive.position().x, -0.9, 1e-4) << "small moves follow one to one";
    EXPECT_NEAR(olive.position().y, -0.9, 1e-4);
}

// --- Press and release, behaviour by behaviour ---

namespace {

struct Steps {
    const char* cls;
    // `allSounds` is read after the release from the same running log, so it repeats the press
    // sounds before the release sounds.
    std::vector<std::string> pressSounds, allSounds;
    float arrowHeld, arrowAfter;  // alpha of "Arrow"
    // The thing is built with sorting order 3. The drags that lift it use 50 while held and leave
    // it at 8, not at the original 3; the plain drags do not touch it.
    int orderHeld, orderAfter;
    bool springsBack;
    friend std::ostream& operator<<(std::ostream& os, const Steps& s) { return os << s.cls; }
};

class PressAndRelease : public ::testing::TestWithParam<Steps> {};

}  // namespace

// Runs one press, move and release for each behaviour, checking once while held and once
// afterwards. A frame follows each pointer event so that the behaviour has handled it before the
// next check or event.
TEST_P(PressAndRelease, DoesItsStepsAndPutsTheObjectWhereItBelongs) {
    const Steps& c = GetParam();
    nlohmann::json b = {{"class", c.cls}};
    // A behaviour that kept this value from the data would return to (9, 9, 9) and fail the final
    // position check.
    if (c.springsBack) b["Pos"] = {9, 9, 9};  // overwritten at start
    DragScene t("olive", nlohmann::json::array({b}));
    eng::Object& olive = t.thing();
    // Moved after the start (as a tween would move it): the release still returns to the start.
    olive.setLocalPosition({0.2f, -0.2f, 1});

    // This is the centre of the moved thing: (1, 1) plus (0.2, -0.2). With no grab offset, it ends
    // exactly at the finger's (-2, -1) if it does not spring back.
    t.press(1.2f, 0.8f);
    t.frame();
    EXPECT_EQ(t.of("sound"), c.pressSounds);
    EXPECT_FLOAT_EQ(alpha(t, "Arrow"), c.arrowHeld);
    EXPECT_EQ(olive.get<eng::Sprite>()->sortingOrder, c.orderHeld);
    // A move this long makes the press a drag; released in place it would count as a tap and lift
    // the thing instead.
    t.move(-2, -1);
    t.frame();
    t.release(-2, -1);
    t.frame();

    EXPECT_EQ(t.of("sound"), c.allSounds);
    EXPECT_FLOAT_EQ(alpha(t, "Arrow"), c.arrowAfter);
    EXPECT_EQ(olive.get<eng::Sprite>()->sortingOrder, c.orderAfter);
    for (const char* a : {"Arrow1", "Arrow2", "Arrow3", "Arrow4"})
        EXPECT_FLOAT_EQ(alpha(t, a), kUntouched) << a << " belongs to the watering can only";
    eng::Vec3 p = olive.localPosition();
    if (c.springsBack) {
        // Checked one frame after the release, so the spring-back is immediate and not a movement
        // over time. The comparison is exact because the stored start is put back.
        EXPECT_EQ(p, (eng::Vec3{0.5f, -0.5f, 2})) << "back at its start, z included";
    } else {
        EXPECT_NEAR(olive.position().x, -2, 1e-4) << "stays where it was let go";
        EXPECT_NEAR(olive.position().y, -1, 1e-4);
        EXPECT_FLOAT_EQ(olive.position().z, 0);
    }
    EXPECT_TRUE(t.of("miss").empty());
}

INSTANTIATE_TEST_SUITE_P(Drags, PressAndRelease,
                         ::testing::Values(
                             // farmingDrag on anything but the watering can: sounds, lift and spring-back only.
                             Steps{"farmingDrag", {"touch"}, {"touch", "click"}, kUntouched, kUntouched, 50, 8, true},
                             // The hint-arrow drags show the arrow while held and leave it as it was before.
                             Steps{"leaves_Drag", {"touch"}, {"touch", "click"}, 1, kUntouched, 50, 8, true},
                             Steps{"washing_drag", {"touch"}, {"touch", "click"}, 1, kUntouched, 50, 8, true},
                             Steps{"Drag", {}, {}, kUntouched, kUntouched, 3, 3, false},
                             Steps{"DragMixIngredients", {}, {}, kUntouched, kUntouched, 3, 3, false}),
                         [](const auto& p) { return std::string(p.param.cls); });

TEST(HintArrowDrag, AWrongDropLeavesTheArrowAsItWasBeforeThePress) {
    // Two starting values are needed: a drag that hid the arrow on release would pass with 0, and
    // one that left it shown would pass with 1.
    for (float before : {0.0f, 1.0f}) {
        DragScene t("olive", nlohmann::json::array({{{"class", "leaves_Drag"}}}));
        // Set after the scene's first frame, so the drag must remember the alpha at the press. One
        // remembered at its start would bring back 0.5.
        t.get("Arrow").get<eng::Sprite>()->color.a = before;
        t.press(1.5f, 0.5f);
        t.frame();
        EXPECT_FLOAT_EQ(alpha(t, "Arrow"), 1) << "shown while held";
        t.move(-2, -1);
        t.frame();
        t.release(-2, -1);
        t.frame();
        EXPECT_FLOAT_EQ(alpha(t, "Arrow"), before) << "springs back; the arrow as before the press";
    }
}

// --- The watering can ---

namespace {

struct Trees {
    const char* name;
    bool tree1, tree2, tree3;
    friend std::ostream& operator<<(std::ostream& os, const Trees& t) { return os << t.name; }
};

class WateringCan : public ::testing::TestWithParam<Trees> {};

}  // namespace

TEST_P(WateringCan, ShowsTheArrowsOfTheSeedsStillToWater) {
    const Trees& c = GetParam();
    // The name "watercan" is what brings in the arrow steps; the same behaviour on "olive" leaves
    // the arrows alone, as the press-and-release cases show.
    DragScene t("watercan", R"([{"class": "farmingDrag"}])"_json);
    auto& state = t.world.service<orchard::OrchardState>();
    state.tree1 = c.tree1, state.tree2 = c.tree2, state.tree3 = c.tree3;
    t.get("Arrow1").get<eng::Sprite>()->color.a = 1;
    const bool watered[] = {c.tree1, c.tree2, c.tree3};
    // Lined up with `watered`, and shifted by one because Arrow1 belongs to the can: tree1 goes
    // with Arrow2, tree2 with Arrow3, tree3 with Arrow4. With the first watered, Arrow2 keeps 0.5
    // while Arrow3 and Arrow4 go to 1.
    const char* seeds[] = {"Arrow2", "Arrow3", "Arrow4"};

    t.press(1.5f, 0.5f);
    t.frame();
    EXPECT_FLOAT_EQ(alpha(t, "Arrow1"), 0) << "the can's own arrow goes while it is held";
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(alpha(t, seeds[k]), watered[k] ? kUntouched : 1) << seeds[k];

    t.move(3, 0.5f);  // a drag: a press released in place would lift the can instead
    t.frame();
    t.release(3, 0.5f);
    t.frame();
    EXPECT_FLOAT_EQ(alpha(t, "Arrow1"), 1);
    // After the release the arrows that were shown go to 0, while those of watered seeds still
    // hold the marker, which proves the can did not write them at either step.
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(alpha(t, seeds[k]), watered[k] ? kUntouched : 0) << seeds[k];
    EXPECT_FLOAT_EQ(alpha(t, "Arrow"), kUntouched);
}

INSTANTIATE_TEST_SUITE_P(Flags, WateringCan,
                         ::testing::Values(Trees{"NoneWatered", false, false, false},
                                           Trees{"FirstWatered", true, false, false},
                                           Trees{"LastTwoWatered", false, true, true},
                                           Trees{"AllWatered", true, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- Taken over by a target while held ---

namespace {

/// Takes over whatever olive enters it, as the basket does: the drag goes, the olive stays.
struct Basket : eng::Script<Basket> {
    // Runs in the middle of a drag, while the finger is still down. Removing the behaviour is what
    // stops the following; the new parent then tells the test that the takeover happened.
    void OnTriggerEnter(eng::Object& other) override {
        other.destroyBehaviour<shell::leaves_Drag>();
        other.setParent(&object());
    }
};

}  // namespace

TEST(DragTakenOver, EndsTheDragWithoutAnyReleaseStep) {
    DragScene t("olive", R"([{"class": "leaves_Drag"}])"_json);
    t.registry.add<Basket>("Basket");
    t.build(R"([{"name": "basketf", "position": [4, 0], "collider": {"size": [1.5, 1, 1]},
                 "behaviours": [{"class": "Basket"}]}])"_json);
    eng::Object& olive = t.thing();
    olive.add<eng::RigidBody>();
    // This reference is valid until the basket destroys the behaviour, so it is used for
    // subscribing here and not again after the loop. The counters belong to the test and outlive
    // it.
    auto& drag = *olive.behaviour<shell::leaves_Drag>();
    int downs = 0, moves = 0, ups = 0;
    drag.ActionDownEvent.subscribe([&] {
        ++downs;
        // Pins the order within a press: the lift to 50 has been made by the time subscribers are
        // told.
        EXPECT_EQ(olive.get<eng::Sprite>()->sortingOrder, 50) << "called at the end of the press";
    });
    drag.ActionMoveEvent.subscribe([&] { ++moves; });
    drag.ActionUpEvent.subscribe([&] { ++ups; });

    t.press(1.5f, 0.5f);
    t.frame();
    // Toward the basket; the olive's edge touches it before its centre gets there.
    float x = 1.5f;
    // The basket's left edge is at 4 - 0.75 = 3.25 and the olive is 0.5 wide from its centre, so
    // they touch once its centre passes x 2.75. The loop ends just short of 3.0, after the
    // takeover.
    for (; x < 3.0f; x += 0.1f) {
        t.move(x, 0.5f);
        t.frame();
    }
    ASSERT_EQ(olive.parent()->name(), "basketf") << "the basket took it while it was held";
    int movesWhenTaken = moves;
    eng::Vec3 takenAt = olive.position();
    // The finger goes far away and lets go there, so an olive still following it, or one springing
    // back to its shelf, would end up visibly away from `takenAt`.
    t.move(-3, -2);
    t.frame();
    t.release(-3, -2);
    t.frame();
    t.frame();

    EXPECT_EQ(olive.behaviour<shell::leaves_Drag>(), nullptr);
    EXPECT_EQ(t.of("sound"), std::vector<std::string>{"touch"}) << "no click";
    EXPECT_EQ(olive.position(), takenAt) << "neither follows the finger nor springs back";
    // Still the held order, because the step that would lower it to 8 belongs to the release of
    // the drag that is gone.
    EXPECT_EQ(olive.get<eng::Sprite>()->sortingOrder, 50);
    EXPECT_FLOAT_EQ(alpha(t, "Arrow"), 1) << "the arrow stays as the press left it";
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(moves, movesWhenTaken) << "no move notifications once removed";
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(t.of("release"), std::vector<std::string>{"olive"}) << "the release did happen";
}

TEST(DragNotifications, ALeftSubscriberIsNotCalledAgain) {
    DragScene t("olive", R"([{"class": "Drag"}])"_json);
    auto& drag = *t.thing().behaviour<shell::Drag>();
    int first = 0, second = 0;
    shell::Notification::Ticket ticket = 0;
    // The callback captures `ticket` by reference and reads it when called, by which time the
    // assignment has been made. Captured by value it would hold 0.
    ticket = drag.ActionMoveEvent.subscribe([&] {
        ++first;
        drag.ActionMoveEvent.unsubscribe(ticket);  // leaves during the call
    });
    drag.ActionMoveEvent.subscribe([&] { ++second; });
    t.press(1.5f, 0.5f);
    t.frame();
    t.advance(0.1f);
    EXPECT_EQ(first, 1);
    // The finger stays still, so six calls show that the notification goes out while the thing is
    // held, without any pointer move. The first subscriber leaving in mid-call must not cost the
    // second its turn.
    EXPECT_EQ(second, 6);
}

// --- Two taps instead of a drag ---

namespace {

/// An olive on a shelf, a basket that takes olives over (and answers drops), and a button far
/// from both.
struct TapScene : DragScene {
    TapScene() : DragScene("olive", R"([{"class": "leaves_Drag"}])"_json) {
        // `TakingBasket` is declared further down, which works because constructor bodies are
        // compiled with the whole class in view. It is registered before the build whose data
        // names it.
        registry.add<TakingBasket>("TakingBasket");
        build(R"([{"name": "basketf", "position": [4, 0], "collider": {"size": [1.5, 1, 1]},
                   "behaviours": [{"class": "TakingBasket"}]},
                  {"name": "Far", "position": [-4, -2], "sprite": {"image": "shared/dot.svg", "size": [1, 1]},
                   "collider": {"size": [1, 1, 1]}, "behaviours": [{"class": "Recorder"}]}])"_json);
        thing().add<eng::RigidBody>();
        frame();
    }
    // Press and release at one point, with a frame after each so that they are handled separately.
    // On a resting thing this lifts it; on a target or elsewhere it settles what happens to the
    // lifted one.
    void tap(float x, float y) {
        press(x, y);
        frame();
        release(x, y);
        frame();
    }
    struct TakingBasket : eng::Script<TakingBasket> {
        void OnTriggerEnter(eng::Object& other) override {
            // The drag stays on the thing, so its own release step runs when the flight ends.
            // `takesDrop` still answers true for it, so a tap on the basket sends a wrong thing
            // there too.
            if (other.tag() == "wrong") return;  // left to spring back, as a wrong drop is
            other.destroyBehaviour<shell::leaves_Drag>();
            other.setParent(&object());
        }
        bool takesDrop(const eng::Object&) const override { return true; }
    };
};

}  // namespace

TEST(TapMode, APressCancelledInPlaceLetsGoInsteadOfLifting) {
    TapScene t;
    eng::Object& olive = t.thing();
    t.press(1.5f, 0.5f);
    t.frame();
    // The pointer has not moved, so a normal release here would count as a tap and lift the olive.
    // The cancel has to take the letting-go path instead.
    t.world.input().push({eng::PointerEvent::Type::Cancel, {}, 0});  // the window lost focus
    t.frame();
    EXPECT_FALSE(olive.behaviour<shell::leaves_Drag>()->lifted());
    EXPECT_EQ(t.of("sound"), (std::vector<std::string>{"touch", "click"})) << "let go as on a release";
    t.advance(0.6f);
    EXPECT_EQ(olive.localPosition(), (eng::Vec3{0.5f, -0.5f, 2})) << "back at its start";
}

TEST(TapMode, ATapLiftsTheThingBiggerAndWigglingWithoutItsReleaseStep) {
    TapScene t;
    eng::Object& olive = t.thing();
    t.tap(1.5f, 0.5f);
    EXPECT_EQ(t.of("sound"), std::vector<std::string>{"touch"}) << "pressed, not let go";
    EXPECT_FLOAT_EQ(alpha(t, "Arrow"), 1) << "the arrow shows where it goes";
    EXPECT_EQ(olive.get<eng::Sprite>()->sortingOrder, 50);
    EXPECT_TRUE(olive.behaviour<shell::leaves_Drag>()->lifted());
    t.advance(0.3f);
    EXPECT_GT(olive.localScale().x, 1.05f) << "grown a little";
    // The angle is sampled twice, 0.1 s apart, because a single tilted reading would not tell a
    // wiggle from a fixed tilt.
    float a = olive.localEulerAngles().z;
    t.advance(0.1f);
    EXPECT_NE(olive.localEulerAngles().z, a) << "wiggling";
    EXPECT_NEAR(olive.position().x, 1.5, 1e-4) << "it stays where it was";
}

// With long frames a flight is two steps; a target that only the flight's end reaches must
// still take the thing, before any release step (a slow phone's frames).
TEST(TapMode, ATargetReachedOnlyAtTheFlightsEndTakesItAtLongFrames) {
    for (float dt : {1.0f / 60, 0.25f, 1.0f / 3}) {
        SCOPED_TRACE(dt);
        TapScene t;
        eng::Object& olive = t.thing();
        // With the small collider the left edge is at 3.95, so the olive can touch it only once
        // its centre passes x 3.45, instead of 2.75 with the full-sized basket.
        t.world.find("basketf")->get<eng::Collider>()->size = {0.1f, 0.1f, 1};
        t.tap(1.5f, 0.5f);
        t.press(4, 0);
        t.frame(dt);
        t.release(4, 0);
        // Steps until at least 0.7 s have gone by, whatever the frame length: at 0.25 s that is
        // three frames, and at a third of a second also three, one second in total.
        for (float gone = 0; gone < 0.7f; gone += dt) t.frame(dt);
        EXPECT_EQ(olive.parent()->name(), "basketf");
        EXPECT_EQ(t.of("sound"), std::vector<std::string>{"touch"}) << "no release step";
        EXPECT_EQ(t.world.tapSent(), nullptr);
    }
}

TEST(TapMode, ATapOnTheTargetSendsItThereAlongAPathAndCountsAsTheDrop) {
    TapScene t;
    eng::Object& olive = t.thing();
    t.tap(1.5f, 0.5f);
    t.press(4, 0);  // the basket
    // The press alone sends the olive off; the release comes later, during the flight, and must
    // not disturb it.
    t.frame();
    // The log holds the press of the first tap and no second entry, although the finger came down
    // on the basket.
    EXPECT_TRUE(t.of("press").size() == 1) << "the tap that sends presses nothing else";
    EXPECT_EQ(olive.localScale(), (eng::Vec3{1, 1, 1})) << "its lift ends as it goes";
    t.frame();
    float x = olive.position().x;
    EXPECT_GT(x, 1.5f);
    // The upper bound catches a jump straight to the basket, which would otherwise also satisfy
    // the first check and the final one.
    EXPECT_LT(x, 3.0f) << "on its way, not there at once";
    t.release(4, 0);
    t.advance(0.6f);
    ASSERT_EQ(olive.parent()->name(), "basketf") << "the basket's trigger took it, as from a drag";
    EXPECT_EQ(olive.behaviour<shell::leaves_Drag>(), nullptr);
    EXPECT_EQ(t.of("sound"), std::vector<std::string>{"touch"}) << "no release step";
    EXPECT_EQ(t.world.tapSent(), nullptr);
}

TEST(TapMode, ATapElsewhereSetsItBackAndGoesOnToWhatItPressed) {
    TapScene t;
    eng::Object& olive = t.thing();
    std::vector<std::string> calls;
    // The sink is static and points at a local vector, so it is cleared right after the tap. Left
    // set, it would point at a dead object once the test returns.
    test::Recorder::sink = &calls;
    float arrowBefore = alpha(t, "Arrow");
    t.tap(1.5f, 0.5f);
    t.advance(0.2f);
    t.tap(-4, -2);  // the far button
    test::Recorder::sink = nullptr;
    EXPECT_EQ(t.of("sound"), (std::vector<std::string>{"touch", "click"}));
    // Read straight after the tap's two frames, so setting it back takes effect at once, with no
    // flight home to wait for. Scale and tilt must return too, or the wiggle would leave its last
    // pose behind.
    EXPECT_EQ(olive.localPosition(), (eng::Vec3{0.5f, -0.5f, 2})) << "back at its start";
    EXPECT_EQ(olive.localScale(), (eng::Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(olive.localEulerAngles().z, 0);
    EXPECT_FLOAT_EQ(alpha(t, "Arrow"), arrowBefore) << "the arrow as it was before the lift, as after a wrong drop";
    EXPECT_FALSE(olive.behaviour<shell::leaves_Drag>()->lifted());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Far.down"), calls.end()) << "the press still reached the button";
}

TEST(TapMode, AWrongTargetTakesItThereAndItSpringsBackAsFromAWrongDrop) {
    TapScene t;
    eng::Object& olive = t.thing();
    // Tagged before the tap, so the basket is a valid target but its trigger declines the olive on
    // arrival.
    olive.setTag("wrong");
    t.tap(1.5f, 0.5f);
    t.tap(4, 0);
    t.advance(0.6f);
    EXPECT_EQ(t.of("sound"), (std::vector<std::string>{"touch", "click"}));
    EXPECT_EQ(olive.localPosition(), (eng::Vec3{0.5f, -0.5f, 2}));
    // The drag must survive a wrong drop, otherwise the olive could not be picked up for another
    // try.
    EXPECT_NE(olive.behaviour<shell::leaves_Drag>(), nullptr);
}

TEST(TapMode, TheLiftedThingPressedAgainIsDraggedOrSetBack) {
    struct Case {
        const char* name;
        float releaseX;  // where the second press ends
        bool inBasket;
    };
    // The first case does not enter the move loop, since 1.5 < 1.5 is false, so it is a second tap
    // that undoes the lift. The other drags the olive until the basket takes it on the way, near x
    // 2.9.
    for (const Case& c : {Case{"released in place", 1.5f, false}, Case{"dragged to the basket", 4, true}}) {
        TapScene t;
        eng::Object& olive = t.thing();
        t.tap(1.5f, 0.5f);
        t.press(1.5f, 0.5f);
        t.frame();
        for (float x = 1.5f; x < c.releaseX; x += 0.2f) {
            t.move(x, 0.5f);
            t.frame();
        }
        t.release(c.releaseX, 0.5f);
        t.frame();
        EXPECT_EQ(olive.parent()->name(), c.inBasket ? "basketf" : "Shelf") << c.name;
        if (!c.inBasket) {
            EXPECT_EQ(olive.localPosition(), (eng::Vec3{0.5f, -0.5f, 2})) << c.name;
            EXPECT_FALSE(olive.behaviour<shell::leaves_Drag>()->lifted()) << c.name << ": set back, not lifted again";
        }
        // Holds in both cases: the second press must end the enlarged state whether the olive goes
        // home or changes parent.
        EXPECT_EQ(olive.localScale(), (eng::Vec3{1, 1, 1})) << c.name;
    }
}

TEST(TapMode, APressThatMovesIsADragAndOneThatBarelyMovesIsATap) {
    for (float moved : {0.05f, 0.5f}) {
        TapScene t;
        auto& drag = *t.thing().behaviour<shell::leaves_Drag>();
        t.press(1.5f, 0.5f);
        t.frame();
        t.move(1.5f + moved, 0.5f);
        t.frame();
        t.release(1.5f + moved, 0.5f);
        t.frame();
        // The 0.15 merely separates the two sample distances, 0.05 and 0.5; it does not pin down
        // where the real limit between a tap and a drag lies.
        EXPECT_EQ(drag.lifted(), moved < 0.15f) << moved;
        // A lift logs the touch alone, while a finished drag logs touch and click.
        EXPECT_EQ(t.of("sound").size(), moved < 0.15f ? 1u : 2u) << moved;
    }
}

TEST(TapMode, TheLiftEndsWithItsBehaviour) {
    TapScene t;
    eng::Object& olive = t.thing();
    t.tap(1.5f, 0.5f);
    t.advance(0.3f);
    // Removed in mid-lift, at the enlarged size. The lift has to undo its scaling and give up its
    // claim on the next press, or that press would be handed to a behaviour that no longer exists.
    olive.destroyBehaviour<shell::leaves_Drag>();
    t.frame();
    EXPECT_EQ(olive.localScale(), (eng::Vec3{1, 1, 1}));
    EXPECT_EQ(t.world.pressClaimant(), nullptr);
    t.tap(-4, -2);
    EXPECT_EQ(t.of("press").back(), "Far") << "the next press is nobody's claim";
}
