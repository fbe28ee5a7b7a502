// Sprite animators, keyframe animators with their events, and particle effects, stepped by
// hand through the world's frame.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/render/animation.h"
#include "engine/render/particle_step.h"
#include "tests/support/test_world.h"

namespace {

/// Records the animation events it receives as "Object.operation".
struct Digger : eng::Script<Digger> {
    // Static because the world creates the Digger objects itself, which leaves a test no chance to
    // hand them a list. It points to a vector owned by the fixture and is null outside a test.
    static inline std::vector<std::string>* sink = nullptr;
    // Binds the names used in a clip's events to methods. The name in the data need not match the
    // method's: "Throw" calls toss.
    static void operations(eng::Operations<Digger>& ops) {
        ops.add("DigStart", &Digger::digStart)
            .add("Scoop", &Digger::scoop)
            .add("Throw", &Digger::toss)
            .add("DigDone", &Digger::digDone)
            .add("Halt", &Digger::halt);
    }
    // Puts the object's name in front, as in "Spade.Scoop", so a test can check who received the
    // event as well as the order. Without a sink the call is dropped.
    void note(const char* what) {
        if (sink) sink->push_back(object().name() + "." + what);
    }
    void digStart() { note("DigStart"); }
    void scoop() { note("Scoop"); }
    void toss() { note("Throw"); }
    void digDone() { note("DigDone"); }
    // Switches the animator off from inside one of its own events, after recording the call. The
    // object must have an Animator, as the pointer is used unchecked.
    void halt() {
        note("Halt");
        object().get<eng::Animator>()->setEnabled(false);
    }
};

// Gives each test a world that knows the Digger class and a list that collects its calls. A test
// that builds further worlds has to register the class in each of them, since the registry belongs
// to the world.
struct Anim : ::testing::Test {
    test::TestWorld t;
    std::vector<std::string> calls;
    void SetUp() override {
        t.registry.add<Digger>("Digger");
        Digger::sink = &calls;
    }
    // The list dies with the fixture, so the static pointer must not outlive it.
    void TearDown() override { Digger::sink = nullptr; }
};

// A spade that dips and comes back up, the events written out of time order on purpose.
const char* kDigging = R"([{"name": "Spade", "behaviours": [{"class": "Digger"}],
  "animator": {"clips": [{"length": 1.2, "loop": false,
    "events": [[0.8, "Throw"], [0.2, "DigStart"], [0.5, "Scoop"], [1.2, "DigDone"]],
    "tracks": [{"property": "position", "keys": [[0, 0, 0, 0], [0.6, 0, -1, 0], [1.2, 0, 0, 0]]}]}]}}])";

// Ordered by time (0.2, 0.5, 0.8, 1.2), while the clip lists Throw at 0.8 first.
const std::vector<std::string> kDigEvents{"Spade.DigStart", "Spade.Scoop", "Spade.Throw", "Spade.DigDone"};

}  // namespace

TEST_F(Anim, AnimatorEventsArriveInTimeOrderOnceWhateverTheFrameTime) {
    // At 1/60 the four events fall into different frames; at 2.0 one frame spans the whole 1.2
    // second clip and has to deliver all of them, still in order.
    for (float dt : {1.0f / 60, 0.1f, 1.0f / 3, 2.0f}) {
        SCOPED_TRACE(dt);
        test::TestWorld w;
        w.registry.add<Digger>("Digger");
        w.build(nlohmann::json::parse(kDigging));
        calls.clear();
        // Runs well past the end of the clip, so an event sent again after the end would show up
        // as an extra call.
        w.advance(3, dt);
        EXPECT_EQ(calls, kDigEvents);
        EXPECT_NEAR(w.get("Spade").localPosition().y, 0, 1e-5) << "the clip ends where its last key is";
    }
}

TEST_F(Anim, AnimatorLoopingClipSendsItsEventsOncePerPass) {
    t.build(R"([{"name": "Pump", "behaviours": [{"class": "Digger"}],
      "animator": {"clips": [{"length": 1, "loop": true, "events": [[0, "DigStart"], [0.5, "Scoop"]]}]}}])"_json);
    // Passes begin at 0, 1 and 2, giving events at 0, 0.5, 1, 1.5 and 2, five in all; the one at
    // 2.5 is not reached. The wraps at 1 and 2 fall inside the frames 0.9 to 1.2 and 1.8 to 2.1,
    // where a frame has to finish one pass and begin the next.
    t.advance(2.4f, 0.3f);  // frames that straddle the wrap of each pass
    EXPECT_EQ(calls, (std::vector<std::string>{"Pump.DigStart", "Pump.Scoop", "Pump.DigStart", "Pump.Scoop",
                                               "Pump.DigStart"}));
}

TEST_F(Anim, AnimatorPlaysClipsInSequenceAndHoldsTheLast) {
    t.build(R"([{"name": "Tree", "behaviours": [{"class": "Digger"}], "animator": {"clips": [
      {"length": 0.5, "events": [[0.5, "DigStart"]],
       "tracks": [{"property": "scale", "keys": [[0, 0, 0, 1], [0.5, 1, 1, 1]]}]},
      {"length": 1, "events": [[0.25, "DigDone"]],
       "tracks": [{"property": "rotation", "keys": [[0, 0], [1, 90]]}]}]}}])"_json);
    // The first clip uses 0.5 seconds, so the second is at 0.5 of its 1 second: its event at 0.25
    // has been sent and the rotation is halfway to 90.
    t.advance(1.0f);  // half of the second clip
    eng::Object& tree = t.get("Tree");
    EXPECT_EQ(calls, (std::vector<std::string>{"Tree.DigStart", "Tree.DigDone"}));
    // The second clip has no scale track, so the scale keeps the last value of the first.
    EXPECT_FLOAT_EQ(tree.localScale().x, 1);
    EXPECT_NEAR(tree.localEulerAngles().z, 45, 0.5);
    // Three seconds in total, twice the 1.5 that both clips last: the final rotation stays,
    // nothing wraps round and no event is sent again.
    t.advance(2.0f);
    EXPECT_NEAR(tree.localEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Anim, AnimatorInterpolatesEveryPropertyOnChildPaths) {
    t.build(R"([{"name": "Farmer", "sprite": {"image": "a.svg", "sprites": {"open": "a.svg", "shut": "b.svg"}},
      "children": [{"name": "Arm", "children": [{"name": "Hand", "sprite": {"image": "h.svg"}}]}],
      "animator": {"clips": [{"length": 2, "tracks": [
        {"path": "Arm", "property": "position", "keys": [[0, 0, 0, 0], [2, 4, 2, 0]]},
        {"path": "Arm", "property": "rotation", "keys": [[0, 0, 0, 0], [2, 0, 0, 180]]},
        {"path": "Arm/Hand", "property": "color", "keys": [[0, 1, 1, 1, 1], [2, 1, 0, 0, 0]]},
        {"property": "sprite", "keys": [[0, "open"], [0.9, "shut"], [1.6, "open"]]}]}]}}])"_json);
    // Half of the 2 second clip, so each blended value lies midway between its two keys: the
    // position is (2, 1), the angle 90, and green and alpha are 0.5. The step at 0.9 has passed
    // and the one at 1.6 has not.
    t.advance(1.0f, 0.05f);
    eng::Object& arm = t.get("Farmer").child(0);
    EXPECT_NEAR(arm.localPosition().x, 2, 1e-3);
    EXPECT_NEAR(arm.localPosition().y, 1, 1e-3);
    EXPECT_NEAR(arm.localEulerAngles().z, 90, 1e-2);
    const eng::Color& c = arm.child(0).get<eng::Sprite>()->color;
    EXPECT_NEAR(c.g, 0.5, 1e-3);
    EXPECT_NEAR(c.a, 0.5, 1e-3);
    // The image takes the key's own name, "shut", and not the file "b.svg" that the sprite lists
    // under it.
    EXPECT_EQ(t.get("Farmer").get<eng::Sprite>()->image, "shut") << "sprites switch at their key, no blending";
}

TEST_F(Anim, AnimatorResetPutsEveryAnimatedValueBackAsLoaded) {
    t.build(R"([{"name": "Bucket", "position": [1, 2], "rotation": 10, "scale": 2,
      "sprite": {"image": "full.svg", "color": "#FF000080", "sprites": {"empty": "empty.svg"}},
      "children": [{"name": "Handle", "position": [0, 0.5]}],
      "animator": {"clips": [{"length": 1, "loop": true, "tracks": [
        {"property": "position", "keys": [[0, 5, 5, 0], [1, 6, 6, 0]]},
        {"property": "rotation", "keys": [[0, 0, 0, 90], [1, 0, 0, 180]]},
        {"property": "scale", "keys": [[0, 1, 1, 1], [1, 3, 3, 1]]},
        {"property": "color", "keys": [[0, 0, 0, 1, 1], [1, 0, 1, 0, 1]]},
        {"property": "sprite", "keys": [[0, "empty"]]},
        {"path": "Handle", "property": "position", "keys": [[0, 3, 3, 0], [1, 0, 0, 0]]}]}]}}])"_json);
    eng::Object& bucket = t.get("Bucket");
    eng::Object& handle = t.get("Handle");
    // Copies taken before the first frame, not references, since the animator is about to change
    // the objects. Reading the values back from the loaded objects also lets the later checks ask
    // for exact equality.
    const eng::Vec3 pos = bucket.localPosition(), turn = bucket.localEulerAngles(), scale = bucket.localScale();
    const eng::Vec3 handlePos = handle.localPosition();
    auto& sprite = *bucket.get<eng::Sprite>();
    const eng::Color color = sprite.color;
    const std::string image = sprite.image;

    t.advance(0.7f);
    ASSERT_NE(bucket.localPosition(), pos) << "the animator must have moved it for the test to mean anything";
    // Reset comes first and disabling second, and a frame then runs before anything is compared.
    // That also catches an animator that restores the values but writes its clip over them in the
    // next update.
    bucket.get<eng::Animator>()->reset();
    bucket.get<eng::Animator>()->setEnabled(false);
    t.frame();
    EXPECT_EQ(bucket.localPosition(), pos);
    EXPECT_EQ(bucket.localEulerAngles(), turn);
    EXPECT_EQ(bucket.localScale(), scale);
    EXPECT_EQ(sprite.color, color);
    EXPECT_EQ(sprite.image, image);
    // The handle is a child reached through a path, so the reset has to cover every object the
    // tracks touch and not just the animator's own.
    EXPECT_EQ(handle.localPosition(), handlePos);
    t.advance(0.5f);
    EXPECT_EQ(bucket.localPosition(), pos) << "a disabled animator writes nothing";
}

TEST_F(Anim, AnimatorHaltsWhenDisabledAndPlaysFromTheStartWhenEnabled) {
    t.build(R"([{"name": "Press", "behaviours": [{"class": "Digger"}], "animator": {"clips": [{"length": 2,
      "events": [[0, "DigStart"]], "tracks": [{"property": "position", "keys": [[0, 0, 0, 0], [2, 2, 0, 0]]}]}]}}])"_json);
    eng::Object& press = t.get("Press");
    auto& anim = *press.get<eng::Animator>();
    t.advance(1.0f);
    anim.setEnabled(false);
    float held = press.localPosition().x;
    t.advance(0.5f);
    EXPECT_FLOAT_EQ(press.localPosition().x, held);
    anim.setEnabled(true);
    // The clip moves 2 units in 2 seconds, so 0.1 seconds from the start gives x = 0.1. Resuming
    // where it stopped would give about 1.1.
    t.frame(0.1f);
    EXPECT_NEAR(press.localPosition().x, 0.1, 1e-4) << "enabling plays from the start";
    t.advance(3.0f);
    // No frame runs between the two calls: the change itself has to restart the clip, even one
    // that has already played to its end.
    anim.setEnabled(false);
    anim.setEnabled(true);
    t.frame(0.1f);
    EXPECT_NEAR(press.localPosition().x, 0.1, 1e-4) << "also once the clip had ended";
    // One DigStart for the first run and one for each of the two restarts, as an event at time 0
    // belongs to every start.
    EXPECT_EQ(calls, std::vector<std::string>(3, "Press.DigStart"));
}

TEST_F(Anim, AnimatorEventThatDisablesItStopsTheLaterEventsOfTheFrame) {
    t.build(R"([{"name": "Crank", "behaviours": [{"class": "Digger"}], "animator": {"clips": [{"length": 1,
      "events": [[0.2, "DigStart"], [0.4, "Halt"], [0.6, "Scoop"]]}]}}])"_json);
    // One frame covers the whole clip, so all three events fall due together. Halt at 0.4 must
    // keep Scoop at 0.6 from being sent, and the second frame shows that it is not merely delayed.
    t.frame(1.0f);
    t.frame(1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"Crank.DigStart", "Crank.Halt"}));
}

TEST_F(Anim, OnlyActiveObjectsAnimate) {
    t.build(R"([{"name": "Shed", "active": false, "children": [{"name": "Door", "sprite": {"image": "d.svg"},
      "spriteAnimator": {"clips": {"swing": {"frames": ["a", "b"], "fps": 10}}},
      "animator": {"clips": [{"length": 1, "tracks": [{"property": "position", "keys": [[0, 1, 0, 0], [1, 2, 0, 0]]}]}]},
      "particles": {"rate": 50, "loop": true}}]}])"_json);
    // Picks the last object the world lists and then checks its name, so the test depends on the
    // child being listed after its inactive parent.
    eng::Object* last = nullptr;
    for (eng::Object* o : t.world.objects()) last = o;
    ASSERT_NE(last, nullptr);
    eng::Object& door = *last;
    ASSERT_EQ(door.name(), "Door");
    // Both are started by hand, so the only thing that can hold them still is the inactive parent.
    door.get<eng::SpriteAnimator>()->play();
    door.get<eng::ParticleEffect>()->play();
    t.advance(0.5f);
    // The clip's first key would already put x at 1, so even a single update would be noticed.
    EXPECT_EQ(door.localPosition().x, 0);
    EXPECT_EQ(door.get<eng::Sprite>()->image, "d.svg");
    EXPECT_TRUE(door.get<eng::ParticleEffect>()->particles.empty());
}

// --- Sprite animators ---

TEST_F(Anim, SpriteAnimatorShowsFramesAtItsRate) {
    struct Case {
        bool loop;
        float at;
        const char* shown;
        bool playing;
    };
    // At 10 frames a second each image lasts 0.1 seconds. Looping, 0.15 shows "b" and 0.35 is past
    // the third image and back at "a". Played once, 0.25 is still showing "c", while at 1.0 "c"
    // remains but playing has become false. The times lie away from the image changes, so rounding
    // in the 0.01 steps does not matter.
    for (const Case& c : {Case{true, 0.05f, "a", true}, Case{true, 0.15f, "b", true}, Case{true, 0.35f, "a", true},
                          Case{false, 0.25f, "c", true}, Case{false, 1.0f, "c", false}}) {
        SCOPED_TRACE(std::string(c.loop ? "loop" : "once") + " at " + std::to_string(c.at));
        test::TestWorld w;
        w.build({{{"name", "Bird"},
                  {"sprite", {{"image", "rest"}}},
                  {"spriteAnimator",
                   {{"clips", {{"flap", {{"frames", {"a", "b", "c"}}, {"fps", 10}, {"loop", c.loop}}}}}}}}});
        w.get("Bird").get<eng::SpriteAnimator>()->play();
        w.advance(c.at, 0.01f);
        EXPECT_EQ(w.get("Bird").get<eng::Sprite>()->image, c.shown);
        EXPECT_EQ(w.get("Bird").get<eng::SpriteAnimator>()->playing, c.playing);
    }
}

TEST_F(Anim, SpriteAnimatorStopHoldsTheCurrentFrameAndPlayStartsOver) {
    t.build(R"([{"name": "Wheel", "sprite": {"image": "w0"},
      "spriteAnimator": {"clips": {"spin": {"frames": ["w0", "w1", "w2", "w3"], "fps": 10}}}}])"_json);
    auto& anim = *t.get("Wheel").get<eng::SpriteAnimator>();
    auto& sprite = *t.get("Wheel").get<eng::Sprite>();
    anim.play();
    // 0.25 seconds at 10 frames a second is image number 2, counted from 0.
    t.advance(0.25f, 0.01f);
    ASSERT_EQ(sprite.image, "w2");
    anim.stop();
    t.advance(1.0f);
    EXPECT_EQ(sprite.image, "w2");
    anim.play();
    // A short frame that stays within the first image: continuing from the stopped position would
    // still show "w2".
    t.frame(0.01f);
    EXPECT_EQ(sprite.image, "w0");
}

// --- Particles ---

struct Particles : Anim {
    // Builds a world with a single object, "Fx", that holds the effect. The world owns the effect,
    // so the reference is valid only as long as that object is.
    eng::ParticleEffect& effect(const nlohmann::json& params) {
        t.build({{{"name", "Fx"}, {"particles", params}}});
        return *t.get("Fx").get<eng::ParticleEffect>();
    }
};

TEST_F(Particles, BurstEmitsAtOnceAndTheEffectEndsWhenTheLastParticleDies) {
    // The longest possible life is 0.5 + 0.2 = 0.7 seconds. The check after about 0.5 relies on at
    // least one of the 25 lasting longer than that; the one after about 1.5 is past them all.
    auto& fx = effect({{"burst", 25}, {"lifetime", 0.5}, {"lifetimeSpread", 0.2}});
    fx.play();
    t.frame();
    EXPECT_EQ(fx.particles.size(), 25u);
    t.advance(0.5f);
    EXPECT_TRUE(fx.isPlaying());
    t.advance(1.0f);
    EXPECT_TRUE(fx.particles.empty()) << "no particle outlives lifetime + spread";
    EXPECT_FALSE(fx.isPlaying());
}

TEST_F(Particles, ContinuousEmissionFollowsTheRateForTheDuration) {
    // A lifetime of 10 outlasts the 4 seconds of the test, so no particle dies and the number
    // alive equals the number emitted: 30 after one second, and 30 x 2 = 60 once the duration is
    // over.
    auto& fx = effect({{"rate", 30}, {"duration", 2}, {"lifetime", 10}});
    fx.play();
    t.advance(1.0f);
    EXPECT_NEAR(static_cast<double>(fx.particles.size()), 30, 1);
    t.advance(3.0f);
    EXPECT_NEAR(static_cast<double>(fx.particles.size()), 60, 1) << "emission ends with the duration";
    // Emission has ended, but an effect counts as playing while any of its particles is alive.
    EXPECT_TRUE(fx.isPlaying());
}

TEST_F(Particles, StopEndsEmissionAndLetsLiveParticlesFadeOut) {
    auto& fx =
        effect({{"rate", 40}, {"loop", true}, {"lifetime", 1}, {"colorStart", "#FFFFFF"}, {"colorEnd", "#FFFFFF00"}});
    fx.play();
    t.advance(0.5f);
    fx.stop();
    // About 40 x 0.5 = 20 particles. None has reached its lifetime of 1 second, so the lower bound
    // of 10 leaves ample room.
    std::size_t live = fx.particles.size();
    ASSERT_GT(live, 10u);
    t.advance(0.3f);
    EXPECT_LE(fx.particles.size(), live) << "nothing new after stop";
    EXPECT_TRUE(fx.isPlaying()) << "still playing while particles remain";
    // Alpha runs from opaque to clear over a particle's life, so any age above 0 must give less
    // than 1.
    for (const auto& p : fx.particles) EXPECT_LT(eng::particleColor(fx, p.tint, p.age / p.lifetime).a, 1) << "fading";
    // Now 1.1 seconds after the stop, longer than the 1 second that the youngest particle can
    // live.
    t.advance(0.8f);
    EXPECT_FALSE(fx.isPlaying());
}

TEST_F(Particles, ParticlesStayWhereTheyWereEmittedAndFallWithGravity) {
    // With speed 0 gravity is the only thing that moves the particles. The area is a full width
    // and height centred on the object, so 1 by 0.5 allows 0.5 sideways and 0.25 up or down.
    auto& fx = effect({{"burst", 5}, {"speed", 0}, {"gravity", 2}, {"lifetime", 5}, {"area", {1, 0.5}}});
    eng::Object& o = t.get("Fx");
    o.setPosition({3, 1, 0});
    fx.play();
    t.frame();
    for (const auto& p : fx.particles) {
        EXPECT_LE(std::fabs(p.position.x - 3), 0.5);
        EXPECT_LE(std::fabs(p.position.y - 1), 0.25);
    }
    float y = fx.particles.front().position.y;
    // Moves the object far from its particles, so any that followed it would fail the check on x.
    o.setPosition({-3, -3, 0});
    t.advance(1.0f);
    EXPECT_LE(std::fabs(fx.particles.front().position.x - 3), 0.5) << "particles live in world space";
    // The drop is 0.5 x 2 x 1 x 1 = 1. The tolerance allows for moving in discrete frames and for
    // the speed gained before y was read.
    EXPECT_NEAR(fx.particles.front().position.y, y - 1, 0.05) << "half g t squared";
}

TEST_F(Particles, DirectionSpeedAndPaletteStayInsideTheirRanges) {
    // The two spreads are measured differently: the angle's is the full width, so 90 with 60 gives
    // 60 to 120 degrees, while the speed's goes to either side, so 2 with 0.5 gives 1.5 to 2.5.
    auto& fx = effect({{"burst", 200},
                       {"angle", 90},
                       {"spread", 60},
                       {"speed", 2},
                       {"speedSpread", 0.5},
                       {"palette", {"#FF0000", "#00FF00"}}});
    fx.play();
    // A frame of zero length still emits the burst but gives no time for motion, so the velocities
    // are those the particles were born with.
    t.frame(0);
    for (const auto& p : fx.particles) {
        float speed = p.velocity.length();
        float dir = std::atan2(p.velocity.y, p.velocity.x) / eng::kDegToRad;
        EXPECT_GE(speed, 1.5 - 1e-4);
        EXPECT_LE(speed, 2.5 + 1e-4);
        EXPECT_GE(dir, 60 - 1e-3);
        EXPECT_LE(dir, 120 + 1e-3);
        // Each particle takes one palette entry whole; a blend of the two would match neither.
        EXPECT_TRUE(p.tint == (eng::Color{1, 0, 0, 1}) || p.tint == (eng::Color{0, 1, 0, 1}));
    }
    auto reds = std::count_if(fx.particles.begin(), fx.particles.end(), [](const auto& p) { return p.tint.r == 1; });
    // An even choice between two colours gives about 100 reds in 200, with a standard deviation
    // near 7. Limits 50 away from that make a chance failure practically impossible but still
    // catch a palette stuck on one entry.
    EXPECT_GT(reds, 50);
    EXPECT_LT(reds, 150);
}
