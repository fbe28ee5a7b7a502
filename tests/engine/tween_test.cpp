/*
 * Checks the easing curves, the building of tween requests from named keys, and the running of
 * move, scale and rotate tweens on objects in a world without a window or sound. A request goes
 * from moveTo, scaleTo or rotateTo to the world's tweens, which change the object as the world
 * advances and at the end call a named operation on a target object. The running tests step time
 * in frames of 1/64 s and read the result from the object's transform, from the number of live
 * tweens and from the calls a Recorder has noted.
 */
#include "engine/core/tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/platform.h"
#include "engine/core/preferences.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace {

using namespace eng;

/// Notes every completion it receives; `then` lets a test react the way a scene script would.
struct Recorder : Script<Recorder> {
    // Grows by one entry per completion, so its size is the number of times a tween has reported
    // its end.
    std::vector<std::string> calls;
    std::function<void()> then;

    void arrived() {
        calls.push_back("arrived");
        if (then) then();
    }
    // Completions find the method through this name, so the string has to match the one the tests
    // pass to onComplete.
    static void operations(Operations<Recorder>& ops) { ops.add("arrived", &Recorder::arrived); }
};

// A power of two, so frame sums land exactly on the ends of runs and delays.
constexpr float kFrame = 1.0f / 64;
// Meant for values in the middle of a run, where rounding creeps in. Where a tween has ended, the
// tests mostly compare exactly, because it must land on the requested value itself.
constexpr float kTol = 1e-4f;

class TweenTest : public ::testing::Test {
protected:
    Object& spawn(std::string name, Object* parent = nullptr) { return world.create(std::move(name), parent); }
    Recorder& recorder(Object& o) { return o.addBehaviour<Recorder>(); }
    // Turns seconds into whole frames, rounding to the nearest: 0.5 s is 32 frames and 3.5 s is
    // 224. Times that are multiples of 1/64 s therefore pass without any error.
    void run(double seconds) {
        for (long n = std::lround(seconds / kFrame); n > 0; --n) world.advance(kFrame);
    }

    BehaviourRegistry registry;
    SilentAudio audio;
    HeadlessPlatform platform;
    Preferences prefs;
    // Declared last because it is given pointers to the members above. They are built before it
    // and destroyed after it, so the pointers hold for its whole life.
    World world{Services{&registry, nullptr, &audio, &platform, &prefs}};
};

/// Signed shortest turn from a to b, in degrees.
float turn(float a, float b) { return std::remainder(b - a, 360.0f); }

// --- Curves ---

// Known points of each curve, as a fraction of the change (Penner's easing equations): the
// start, the end, a middle point and one where the curve shows its shape (the bounce touching down, the
// elastic overshoot).
struct CurvePoint {
    // The fraction may fall outside 0 to 1, as the elastic curves overshoot: 1.35 on the way out
    // and -0.35 on the way in.
    Ease ease;
    const char* name;
    float p;
    double fraction;
};

TEST(TweenCurve, EachCurvePassesItsKnownPointsAndIsFoundByName) {
    const std::vector<CurvePoint> points = {
        {Ease::Linear, "linear", 0.25f, 0.25},
        {Ease::Linear, "linear", 1.0f, 1.0},
        {Ease::EaseOutQuad, "easeOutQuad", 1.0f, 1.0},
        {Ease::EaseOutSine, "easeOutSine", 1.0f, 1.0},
        {Ease::EaseOutBounce, "easeOutBounce", 1.0f, 1.0},
        {Ease::EaseOutElastic, "easeOutElastic", 1.0f, 1.0},
        {Ease::EaseInElastic, "easeInElastic", 1.0f, 1.0},
        {Ease::EaseOutQuad, "easeOutQuad", 0.5f, 0.75},
        {Ease::EaseOutQuad, "easeOutQuad", 0.1f, 0.19},
        {Ease::EaseOutSine, "easeOutSine", 0.5f, 0.70710678},
        {Ease::EaseOutExpo, "easeOutExpo", 0.1f, 0.5},
        {Ease::EaseOutExpo, "easeOutExpo", 0.5f, 0.96875},
        {Ease::EaseOutExpo, "easeOutExpo", 1.0f, 0.9990234375},  // 2^-10 short: the formula's own end
        {Ease::EaseOutBounce, "easeOutBounce", 0.5f, 0.765625},
        {Ease::EaseOutBounce, "easeOutBounce", 0.8f, 0.94},
        {Ease::EaseOutBounce, "easeOutBounce", 1 / 2.75f, 1.0},  // the first touch-down
        {Ease::EaseOutElastic, "easeOutElastic", 0.15f, 1.35355339},
        {Ease::EaseOutElastic, "easeOutElastic", 0.5f, 1.015625},
        {Ease::EaseInElastic, "easeInElastic", 0.85f, -0.35355339},
        {Ease::EaseInElastic, "easeInElastic", 0.5f, -0.015625},
    };
    // With these values a fraction of 0.75 must give 2 - 5 * 0.75 = -1.75.
    const float s = 2, c = -5;  // a falling change catches sign slips
    for (const CurvePoint& k : points) {
        SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(k.p));
        EXPECT_NEAR(ease(k.ease, s, c, 0), s, kTol);
        EXPECT_NEAR(ease(k.ease, s, c, k.p), s + c * k.fraction, kTol);
        EXPECT_EQ(easeByName(k.name), k.ease);
        std::string shouted = k.name;
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold.
        for (char& ch : shouted) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(easeByName(shouted), k.ease);
    }
    // Progress below zero is held at the start. Carried on along the line it would give 2 +
    // (-5)(-0.5) = 4.5.
    EXPECT_FLOAT_EQ(ease(Ease::Linear, s, c, -0.5f), s);
    for (const char* missing : {"easeInOutQuad", "spring", ""}) EXPECT_EQ(easeByName(missing), std::nullopt) << missing;
}

// --- Requests by key ---

TEST_F(TweenTest, KeysAreMatchedWithoutRegardToCase) {
    Object& basket = spawn("Basket");
    // Sets every option to something other than its default, so a key that hash() dropped would
    // make the comparison fail.
    Tween expected = Tween()
                         .setX(1)
                         .setY(2)
                         .setZ(3)
                         .setPosition({4, 5, 6})
                         .local()
                         .setDelay(0.5f)
                         .setTime(2)
                         .setSpeed(3)
                         .setEase(Ease::Linear)
                         .setLoop(LoopType::PingPong)
                         .onComplete("arrived", basket);
    Tween lower = hash({{"x", 1.0},
                        {"y", 2.0},
                        {"z", 3.0},
                        {"position", Vec3{4, 5, 6}},
                        {"islocal", true},
                        {"delay", 0.5},
                        {"time", 2.0},
                        {"speed", 3.0},
                        {"easetype", "linear"},
                        {"looptype", "pingpong"},
                        {"oncomplete", "arrived"},
                        {"oncompletetarget", &basket}});
    // The same request with capitals in the keys and in the names of the curve and loop. The x is
    // a whole number here, which must count the same as 1.0.
    Tween mixed = hash({{"X", 1},
                        {"Y", 2.0},
                        {"Z", 3.0},
                        {"Position", Vec3{4, 5, 6}},
                        {"isLocal", true},
                        {"Delay", 0.5},
                        {"Time", 2.0},
                        {"Speed", 3.0},
                        {"easeType", "Linear"},
                        {"loopType", "pingPong"},
                        {"onComplete", "arrived"},
                        {"onCompleteTarget", &basket}});
    EXPECT_EQ(lower, expected);
    EXPECT_EQ(mixed, expected);
    EXPECT_EQ(hash({}), Tween());
}

TEST(TweenRequest, BadKeysAndValuesAreRefusedByName) {
    // `named` is what the message must mention: the key when the key is unknown or its value has
    // the wrong type, or the value when it is a curve or loop name that does not exist.
    struct Case {
        std::pair<std::string_view, TweenValue> entry;
        const char* named;
    };
    const std::vector<Case> cases = {
        {{"colour", 1.0}, "colour"},
        {{"easetype", "easeInOutBounce"}, "easeInOutBounce"},
        {{"looptype", "forever"}, "forever"},
        {{"x", "three"}, "'x'"},
        {{"isLocal", 1.0}, "isLocal"},
        {{"oncompletetarget", static_cast<const Object*>(nullptr)}, "oncompletetarget"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.entry.first);
        try {
            hash({k.entry});
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(k.named));
        }
    }
}

// --- Running ---

TEST_F(TweenTest, DefaultsToOneSecondOfEaseOutExpo) {
    Object& cup = spawn("Cup");
    moveTo(cup, Tween().setX(3));
    run(0.5);
    // Halfway, easeOutExpo has covered 1 - 2^-5 = 0.96875 of the way, so x is about 2.906.
    EXPECT_NEAR(cup.position().x, 3 * (1 - std::pow(2, -5)), kTol);
    EXPECT_EQ(world.tweens().countFor(cup), 1u);
    run(0.5);
    // The curve's own end is 2^-10 short, which would leave x near 2.997. The exact 3 shows that
    // the last frame sets the target and does not take the curve's value.
    EXPECT_EQ(cup.position().x, 3);
    // A tween is gone from the count on the very frame it ends.
    EXPECT_EQ(world.tweens().countFor(cup), 0u);
}

TEST_F(TweenTest, AbsentAxesKeepTheirValuesFromWhenTheTweenStarts) {
    Object& cup = spawn("Cup");
    cup.setPosition({1, 1, 1});
    // Only x is asked for. The y and z to keep are read when the delay runs out at 0.5 s, not when
    // the request is made, so the move made at 0.25 s must survive.
    moveTo(cup, Tween().setX(3).setDelay(0.5f).setTime(0.5f));
    run(0.25);
    cup.setPosition({1, 5, -2});  // moved by something else while the tween waits
    run(0.5);
    EXPECT_NEAR(cup.position().y, 5, kTol);
    run(0.5);
    EXPECT_EQ(cup.position(), (Vec3{3, 5, -2}));
}

TEST_F(TweenTest, LocalRequestsActOnLocalPosition) {
    struct Case {
        bool local;
        Vec3 localAfter, worldAfter;
    };
    // The parent stands at x 10. A world target of 1 means a local x of 1 - 10 = -9, while a local
    // target of 1 means a world x of 10 + 1 = 11.
    for (const Case& k : {Case{false, {-9, 0, 0}, {1, 0, 0}}, Case{true, {1, 0, 0}, {11, 0, 0}}}) {
        SCOPED_TRACE(k.local ? "local" : "world");
        Object& tree = spawn("Tree");
        tree.setPosition({10, 0, 0});
        Object& olive = spawn("Olive", &tree);
        moveTo(olive, Tween().setX(1).setTime(0.25f).local(k.local));
        run(0.5);
        EXPECT_EQ(olive.localPosition(), k.localAfter);
        EXPECT_EQ(olive.position(), k.worldAfter);
    }
}

TEST_F(TweenTest, RepeatingTheSameRequestLeavesTheRunningTweenAlone) {
    Object& cup = spawn("Cup");
    const Tween request = Tween().setX(4).setEase(Ease::Linear);
    // 32 frames are half of the default second, so a tween left alone has covered half of 4.
    for (int frame = 0; frame < 32; ++frame) {
        moveTo(cup, request);
        world.advance(kFrame);
    }
    EXPECT_NEAR(cup.position().x, 2, kTol);  // a restart every frame would lag behind
    run(0.5);
    EXPECT_EQ(cup.position().x, 4);
}

TEST_F(TweenTest, ADefaultGivenOrLeftOutIsTheSameRequest) {
    // A script that spells out the default time on one frame and leaves it out on the next
    // asks for the same tween both times.
    Object& cup = spawn("Cup");
    for (int frame = 0; frame < 32; ++frame) {
        Tween request = Tween().setX(4).setEase(Ease::Linear);
        // Odd frames spell out the defaults and even frames leave them out. Requests must be
        // compared by what they mean, not by which setters were called, or the tween would restart
        // each frame.
        if (frame % 2) request.setTime(1).setDelay(0).setLoop(LoopType::None).local(false);
        moveTo(cup, request);
        world.advance(kFrame);
    }
    EXPECT_NEAR(cup.position().x, 2, kTol);
}

TEST_F(TweenTest, ADifferentRequestTakesOverFromWhereTheObjectIs) {
    Object& cup = spawn("Cup");
    moveTo(cup, Tween().setX(4).setEase(Ease::Linear));
    run(0.5);
    moveTo(cup, Tween().setX(-2).setEase(Ease::Linear));
    run(0.5);
    // The old tween still takes its step on the frame the new one starts from.
    const float from = 2 + 4 * kFrame;
    // From is 2 + 4/64 = 2.0625. The new tween has -4.0625 to go and covers half of it in 32
    // frames, which puts x at 0.03125.
    EXPECT_NEAR(cup.position().x, from + (-2 - from) / 2, kTol);
    // A second move replaces the first instead of running beside it.
    EXPECT_EQ(world.tweens().countFor(cup), 1u);
    run(0.5);
    EXPECT_EQ(cup.position().x, -2);
}

TEST_F(TweenTest, MoveAndScaleRunSideBySide) {
    Object& cup = spawn("Cup");
    moveTo(cup, Tween().setX(2).setEase(Ease::Linear));
    // Scale starts at 1, so halfway to 3 it is 2. The z axis is not asked for and stays at 1.
    scaleTo(cup, Tween().setX(3).setY(3).setEase(Ease::Linear));
    run(0.5);
    EXPECT_NEAR(cup.position().x, 1, kTol);
    EXPECT_NEAR(cup.localScale().x, 2, kTol);
    EXPECT_EQ(world.tweens().countFor(cup), 2u);
    run(0.5);
    EXPECT_EQ(cup.position(), (Vec3{2, 0, 0}));
    EXPECT_EQ(cup.localScale(), (Vec3{3, 3, 1}));
}

TEST_F(TweenTest, AFarTurnIsCutByOneWholeTurn) {
    Object& wheel = spawn("Wheel");
    Recorder& rec = recorder(wheel);
    // One whole turn comes off -1080, leaving -720, and at 200 degrees a second that takes 3.6 s.
    // The completion must therefore fall between the two checks, at 3.5 s and 3.625 s.
    rotateTo(wheel, Tween().setZ(-1080).setSpeed(200).onComplete("arrived", wheel));
    run(3.5);
    EXPECT_TRUE(rec.calls.empty());  // -360 would have ended at 1.8 s
    run(0.125);
    EXPECT_EQ(rec.calls.size(), 1u);  // -1080 would take 5.4 s
    // Compared through turn() because an angle just under 360 is as good as 0 here.
    EXPECT_NEAR(turn(0, wheel.eulerAngles().z), 0, kTol);
}

TEST_F(TweenTest, ALoopingTurnSpinsOnWithoutAJump) {
    Object& wheel = spawn("Wheel");
    Recorder& rec = recorder(wheel);
    rotateTo(
        wheel,
        Tween().setZ(-1080).setSpeed(200).setEase(Ease::Linear).setLoop(LoopType::Loop).onComplete("arrived", wheel));
    float last = wheel.eulerAngles().z, turned = 0;
    // Eight seconds hold two full runs of 3.6 s, ending at 3.6 s and 7.2 s, and part of a third.
    // That gives two completions and about 1600 degrees turned.
    for (int frame = 0; frame < 8 * 64; ++frame) {
        world.advance(kFrame);
        float now = wheel.eulerAngles().z;
        // The angle read from the object can wrap, so the plain difference could be off by a whole
        // turn. The shortest turn gives the true step, as one frame covers only about 3 degrees.
        float step = turn(last, now);
        ASSERT_LE(step, kTol) << "frame " << frame;
        // At 200 degrees a second a frame turns at most 3.125 degrees. Smaller steps are let
        // through, since the frame that ends a run may stop short of a full step.
        ASSERT_GE(step, -200 * kFrame - kTol) << "frame " << frame;
        turned += step;
        last = now;
    }
    EXPECT_LT(turned, -1500);
    EXPECT_EQ(rec.calls.size(), 2u);
}

TEST_F(TweenTest, PingPongGoesAndComesBack) {
    Object& swing = spawn("Swing");
    Recorder& rec = recorder(swing);
    moveTo(swing, Tween().setX(2).setEase(Ease::EaseOutQuad).setLoop(LoopType::PingPong).onComplete("arrived", swing));
    // `at` is the time since the start of the test, and `runs` the completions expected by then;
    // each way, out or back, counts as one.
    struct Sample {
        double at;
        float x;
        std::size_t runs;
    };
    // The way back plays the curve at falling progress: quick to leave the end, slow into the start.
    const std::vector<Sample> samples = {
        {0.25, 0.875f, 0}, {0.5, 1.5f, 0}, {1.0, 2, 1},    {1.25, 1.875f, 1},
        {1.75, 0.875f, 1}, {2.0, 0, 2},    {2.5, 1.5f, 2},
    };
    double now = 0;
    for (const Sample& s : samples) {
        // run() takes a length of time, so only the gap since the last sample is passed. At 1.25 s
        // the way back is at progress 0.75, which gives 2 * (1 - 0.25 * 0.25) = 1.875.
        run(s.at - now);
        now = s.at;
        EXPECT_NEAR(swing.position().x, s.x, kTol) << "at " << s.at;
        EXPECT_EQ(rec.calls.size(), s.runs) << "at " << s.at;
    }
}

TEST_F(TweenTest, APausedDelayResumesWithWhatWasLeft) {
    Object& cup = spawn("Cup");
    moveTo(cup, Tween().setX(4).setDelay(1).setEase(Ease::Linear));
    run(0.5);
    pauseTweens(cup);
    run(2);
    resumeTweens(cup);
    run(0.5);
    // The delay had 0.5 s left when paused, and the 2 s of pause do not count. It has only just
    // run out here, so the cup has not moved; half a second later it is halfway.
    EXPECT_EQ(cup.position().x, 0);
    run(0.5);
    EXPECT_NEAR(cup.position().x, 2, kTol);
}

TEST_F(TweenTest, ARequestAfterAPauseStillRuns) {
    Object& olive = spawn("Olive");
    moveTo(olive, Tween().setX(4).setEase(Ease::Linear));
    run(0.5);
    pauseTweens(olive);  // collected
    run(0.5);
    EXPECT_NEAR(olive.position().x, 2, kTol);
    // The pause belongs to the old tween, not to the object. The new request takes that tween's
    // place and runs at once, with no resume needed.
    moveTo(olive, Tween().setX(-2).setEase(Ease::Linear));  // off to the basket
    run(1);
    EXPECT_EQ(olive.position().x, -2);
    EXPECT_EQ(world.tweens().countFor(olive), 0u);
}

TEST_F(TweenTest, StopEndsEveryTweenOfTheObjectWithoutCompletion) {
    Object& cup = spawn("Cup");
    Object& saucer = spawn("Saucer");
    Recorder& rec = recorder(cup);
    moveTo(cup, Tween().setX(4).setEase(Ease::Linear).onComplete("arrived", cup));
    // Still waiting out its delay when the stop comes, so stopping must remove tweens that have
    // not begun as well as running ones.
    scaleTo(cup, Tween().setX(2).setDelay(0.75f).onComplete("arrived", cup));
    moveTo(saucer, Tween().setX(1));
    run(0.5);
    stopTweens(cup);
    EXPECT_EQ(world.tweens().countFor(cup), 0u);
    EXPECT_EQ(world.tweens().countFor(saucer), 1u);
    run(1);
    // A stop leaves the object where it was and does not jump it to the target.
    EXPECT_NEAR(cup.position().x, 2, kTol);
    EXPECT_EQ(cup.localScale().x, 1);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(saucer.position().x, 1);
}

TEST_F(TweenTest, CompletionGoesToItsTargetOrNowhere) {
    Object& cup = spawn("Cup");
    Object& basket = spawn("Basket");
    Recorder& atCup = recorder(cup);
    Recorder& atBasket = recorder(basket);
    moveTo(cup, Tween().setX(1).setTime(0.5f).onComplete("arrived", basket));
    scaleTo(cup, Tween().setX(2).setTime(0.5f).onComplete("", cup));
    // No behaviour on the cup offers this operation. The call is dropped without an exception, and
    // the tween still runs to its end.
    rotateTo(cup, Tween().setZ(90).setTime(0.5f).onComplete("nobodyListens", cup));
    EXPECT_NO_THROW(run(1));
    EXPECT_EQ(atBasket.calls, std::vector<std::string>{"arrived"});
    EXPECT_TRUE(atCup.calls.empty());
    EXPECT_EQ(cup.position().x, 1);
    EXPECT_EQ(cup.localScale().x, 2);
}

TEST_F(TweenTest, ADestroyedObjectEndsItsTweensAndGetsNoCalls) {
    Object& cup = spawn("Cup");
    Object& saucer = spawn("Saucer");
    Object& basket = spawn("Basket");
    // Gives the basket an operation that would answer, so the saucer's completion can fail to
    // arrive only because the basket has been destroyed.
    recorder(basket);
    moveTo(cup, Tween().setX(1).onComplete("arrived", saucer));
    scaleTo(cup, Tween().setX(2).setDelay(0.5f));
    moveTo(saucer, Tween().setX(1).setTime(0.5f).onComplete("arrived", basket));
    run(0.25);
    world.destroy(cup);
    world.destroy(basket);
    // One frame passes after destroy() so that the places of the cup and the basket are free
    // before new objects are made.
    world.advance(kFrame);
    // Newcomers take over the freed slots; the old handles must not reach them.
    Recorder& atBin = recorder(spawn("Bin"));
    Object& mug = spawn("Mug");
    run(1);
    EXPECT_EQ(world.tweens().count(), 0u);
    EXPECT_TRUE(atBin.calls.empty());
    EXPECT_EQ(mug.position(), Vec3{});
    EXPECT_EQ(mug.localScale(), (Vec3{1, 1, 1}));
    // Losing its completion target does not stop the saucer's own tween.
    EXPECT_EQ(saucer.position().x, 1);
}

TEST_F(TweenTest, RigidBodiesAreMovedInThePhysicsStep) {
    Object& ball = spawn("Ball");
    ball.add<RigidBody>();
    moveTo(ball, Tween().setX(2).setEase(Ease::Linear));
    // Calls the tweens directly, not through the world, to see the two halves apart: for an object
    // with a RigidBody, advance() works out the new value and applyBodies() puts it on the object.
    world.tweens().advance(0.5f);
    EXPECT_EQ(ball.position().x, 0);
    world.tweens().applyBodies();
    EXPECT_NEAR(ball.position().x, 1, kTol);
    run(1);
    EXPECT_EQ(ball.position().x, 2);  // the last value of an ended tween still lands
    EXPECT_EQ(world.tweens().count(), 0u);
}

TEST_F(TweenTest, ARequestFromACompletionStartsOnTheNextFrame) {
    Object& cup = spawn("Cup");
    Recorder& rec = recorder(cup);
    // Runs inside advance(), while the ended tween is still being dealt with. The request it makes
    // names no completion, so this happens only once.
    rec.then = [&] { moveTo(cup, Tween().setX(2).setTime(0.25f)); };
    moveTo(cup, Tween().setX(1).setTime(0.25f).onComplete("arrived", cup));
    while (rec.calls.empty()) world.advance(kFrame);
    // The new tween must not have moved the cup yet, so the end of the first one can be seen for a
    // frame.
    EXPECT_EQ(cup.position().x, 1);
    run(0.5);
    EXPECT_EQ(cup.position().x, 2);
}

}  // namespace
