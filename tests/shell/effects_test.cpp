// The motion effects: bobbing, rocking and spinning tweens, blinking routines, turning by
// dragging, scrolling.

#include <gtest/gtest.h>

#include <cmath>

#include "shell/effects/bg_scrolling.h"
#include "shell/effects/blink.h"
#include "shell/effects/motion_effect.h"
#include "tests/shell/shell_world.h"

using shelltest::ShellWorld;

namespace {

/// A world with one sprite "Thing" at `at` carrying the named effect from the data.
struct EffectScene : ShellWorld {
    // Puts a camera and one object into the world. The effect is named by its data string, so it
    // is made the way a scene file would make it. The sprite and the collider give the blinking
    // and dragging effects something to work on.
    EffectScene(const std::string& cls, eng::Vec3 at = {}, float turn = 0) {
        addCamera();
        build({{{"name", "Thing"},
                {"position", {at.x, at.y, at.z}},
                {"rotation", turn},
                {"sprite", {{"image", "shared/dot.svg"}, {"size", {1, 1}}}},
                {"collider", {{"size", {1, 1, 1}}}},
                {"behaviours", nlohmann::json::array({{{"class", cls}}})}}});
    }
    eng::Object& thing() { return get("Thing"); }
};

/// Signed change of an angle in degrees from one frame to the next, the short way round.
float turned(float from, float to) { return std::remainder(to - from, 360.0f); }

}  // namespace

// --- Bobbing ---

namespace {

// `dx` and `dy` are the signed offset from the start to the far end of the swing; each row below
// leaves one of them at zero.
struct Bob {
    const char* cls;
    float dx, dy;
    friend std::ostream& operator<<(std::ostream& os, const Bob& b) { return os << b.cls; }
};

class Bobbing : public ::testing::TestWithParam<Bob> {};

}  // namespace

// Collects the extremes over 150 frames instead of sampling set moments, so the test depends on
// neither the period nor the easing, provided that both ends of the swing fall within those
// frames.
TEST_P(Bobbing, BobsTwoTenthsOneWayFromWhereItStoodAndBack) {
    const Bob& c = GetParam();
    EffectScene t(c.cls, {2, 1, 0});
    // Starting values far outside the swing, so the first frame replaces all four.
    float minX = 99, maxX = -99, minY = 99, maxY = -99;
    for (int i = 0; i < 150; ++i) {
        t.frame();
        eng::Vec3 p = t.thing().position();
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // The start is itself one end of the swing, hence the min and max with zero. With dx = -0.2
    // from x = 2 the range is 1.8 to 2.0; with dx = 0.2 it is 2.0 to 2.2. The axis that stays
    // still must give its start value for both.
    EXPECT_NEAR(minX, 2 + std::min(c.dx, 0.0f), 0.005);
    EXPECT_NEAR(maxX, 2 + std::max(c.dx, 0.0f), 0.005);
    EXPECT_NEAR(minY, 1 + std::min(c.dy, 0.0f), 0.005);
    EXPECT_NEAR(maxY, 1 + std::max(c.dy, 0.0f), 0.005);
}

// The right arrow swings towards negative x and the left arrow towards positive x, while up and
// down move the way they are called.
INSTANTIATE_TEST_SUITE_P(Arrows, Bobbing,
                         ::testing::Values(Bob{"RightArrowEffect", -0.2f, 0}, Bob{"LeftArrowEffect", 0.2f, 0},
                                           Bob{"UpArrowEffect", 0, 0.2f}, Bob{"DownArrowEffect", 0, -0.2f}),
                         [](const auto& p) { return std::string(p.param.cls); });

// The parameterised rows all start at z = 0 and so cannot show this; here the object starts three
// units off the plane.
TEST(Bobbing, AnArrowStandingOffTheGroundPlaneIsPulledToZZero) {
    EffectScene t("DownArrowEffect", {0, 0, 3});
    t.advance(0.5f);
    EXPECT_NEAR(t.thing().position().z, 0, 1e-4);
}

// --- Turning ---

namespace {

struct Spin {
    const char* cls;
    float degreesPerSecond;  // signed: positive counter-clockwise
    friend std::ostream& operator<<(std::ostream& os, const Spin& s) { return os << s.cls; }
};

class Spinning : public ::testing::TestWithParam<Spin> {};

}  // namespace

// Follows the angle frame by frame, so a jump where the tween repeats shows up even if the total
// comes out right.
TEST_P(Spinning, KeepsItsSpeedAndNeverJumps) {
    const Spin& c = GetParam();
    EffectScene t(c.cls);
    const float dt = 1.0f / 60;
    const float step = std::fabs(c.degreesPerSecond) * dt;
    // The baseline is read after this frame, so a turn that the effect sets at its start is not
    // counted as motion.
    t.frame(dt);  // the start, with its set turn
    float last = t.thing().eulerAngles().z, total = 0;
    // 480 frames are 8 s: 1600 degrees at 200 a second, but 160 degrees for the slow `Rotation`.
    for (int i = 0; i < 8 * 60; ++i) {  // over two whole cycles of two turns each
        t.frame(dt);
        float now = t.thing().eulerAngles().z;
        // The sign makes forward motion positive in both directions. At -200 a second a frame
        // turns -3.33 degrees, which becomes 3.33. The wrap does no harm: from 359 to 2 counts as
        // 3, because a step is far below half a turn.
        float d = turned(last, now) * (c.degreesPerSecond > 0 ? 1 : -1);
        ASSERT_GE(d, -1e-3) << "turned back on frame " << i;
        ASSERT_LE(d, step + 1e-2) << "jumped on frame " << i;
        total += d;
        last = now;
    }
    // Three frames of slack: 10 degrees for the fast wheels and 1 degree for the slow one.
    EXPECT_NEAR(total, std::fabs(c.degreesPerSecond) * 8, 3 * step);
}

INSTANTIATE_TEST_SUITE_P(Wheels, Spinning,
                         ::testing::Values(Spin{"Rootate", 200}, Spin{"LoopRotate", -200}, Spin{"Rotation", -20}),
                         [](const auto& p) { return std::string(p.param.cls); });

// The remainder brings an angle given as 355 to -5; without it the low side of the rocking could
// be taken for a large positive turn.
TEST(ButtonEffect, RocksBetweenFiveDegreesEitherSide) {
    EffectScene t("ButtonEffect");
    float low = 0, high = 0;
    for (int i = 0; i < 120; ++i) {
        t.frame();
        float z = std::remainder(t.thing().eulerAngles().z, 360.0f);
        low = std::min(low, z), high = std::max(high, z);
    }
    EXPECT_NEAR(low, -5, 0.01);
    EXPECT_NEAR(high, 5, 0.01);
}

// --- Turning by dragging ---

TEST(RotateAxis, ASmallDragOffCentreTurnsByTheSameSmallAmount) {
    // The wheel's centre is (1, 0.5) and it already stands at 30 degrees, so the later angles show
    // that a drag adds to the turn it had.
    EffectScene t("RotateAxix", {1, 0.5f, 0}, 30);
    t.frame();
    eng::Object& wheel = t.thing();
    // Pressed off-centre: 0.32 right of and 0.24 above the centre.
    const float r = 0.4f, a0 = std::atan2(0.24f, 0.32f);
    // Gives the world point reached by going the given degrees round the centre from the press
    // point. 0.32 and 0.24 make a radius of 0.4 and a start angle of about 36.9 degrees, so
    // around(0) is (1.32, 0.74).
    auto around = [&](float degrees) {
        float a = a0 + degrees * eng::kDegToRad;
        return std::pair{1 + r * std::cos(a), 0.5f + r * std::sin(a)};
    };
    auto [px, py] = around(0);
    t.press(px, py);
    t.frame();
    EXPECT_EQ(t.of("log"), std::vector<std::string>{"123"});
    // A second frame with the finger still: a wheel that faced the finger would now read about
    // 36.9 instead of 30.
    t.frame();
    EXPECT_NEAR(wheel.eulerAngles().z, 30, 0.05) << "holding still does not turn it to face the finger";

    auto [qx, qy] = around(6);  // six degrees counter-clockwise about the centre
    t.move(qx, qy);
    t.frame();
    EXPECT_NEAR(wheel.eulerAngles().z, 36, 0.05);
    // Measured from the press point again, not from the last position: the finger goes back ten
    // degrees, from +6 to -4, and the wheel from 36 to 30 - 4 = 26.
    auto [sx, sy] = around(-4);
    t.move(sx, sy);
    t.frame();
    EXPECT_NEAR(wheel.eulerAngles().z, 26, 0.05);
}

// --- Blinking ---

TEST(ReadyEffect, ShowsAndHidesEveryFifthOfASecond) {
    EffectScene t("ReadyEffect");
    auto& sprite = *t.thing().get<eng::Sprite>();
    // Set before the first frame, so the row begins from a known hidden state and the first change
    // seen is the one to 1.
    sprite.color.a = 0;
    // Four frames of 0.05 s make up one 0.2 s wait, which is why the expected values come in
    // fours.
    const float dt = 1.0f / 20;
    std::vector<float> alphas;
    for (int i = 0; i < 16; ++i) {
        t.frame(dt);
        alphas.push_back(sprite.color.a);
    }
    // It starts on the first frame; shown 0.2 s later, hidden 0.2 s after that, and so on.
    EXPECT_EQ(alphas, (std::vector<float>{0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1}));
}

TEST(Blink, TogglesTheRendererAfterEachRandomWait) {
    EffectScene t("blink");
    // Seeded before the first frame so that the random waits, and with them the number of toggles,
    // repeat from run to run.
    t.world.random().seed(5);
    auto& renderer = *t.thing().get<eng::Renderer>();
    auto& effect = *t.thing().behaviour<shell::blink>();
    const float dt = 1.0f / 100;
    t.frame(dt);
    int toggles = 0;
    // After a frame that toggles, `time` already holds the next wait. It is therefore read here
    // and again right after each toggle, then compared with the time counted up to the following
    // one.
    float since = 0, wait = effect.time;
    bool on = renderer.enabled;
    EXPECT_FALSE(on) << "starts by switching the renderer off";
    for (int i = 0; i < 1000; ++i) {
        t.frame(dt);
        since += dt;
        if (renderer.enabled == on) continue;
        // A toggle can only fall on a frame, so it may come up to one frame after its wait.
        EXPECT_NEAR(since, wait, dt + 1e-4) << "toggle " << toggles << " came after its wait";
        on = renderer.enabled, since = 0, wait = effect.time;
        ASSERT_GE(wait, 0);
        ASSERT_LE(wait, 1);
        ++toggles;
    }
    // A wait lasts at most 1 s and ends at most a frame late, so ten seconds hold at least nine
    // toggles.
    EXPECT_GT(toggles, 8);
}

// --- Scrolling ---

TEST(BgScrollling, ScrollsWithTheClockLogsTheOffsetAndRestoresItWhenDisabled) {
    ShellWorld t;
    t.addCamera();
    t.build(R"([{"name": "collision", "particles": {"burst": 5}},
                {"name": "partical1", "particles": {"rate": 10, "loop": true}},
                {"name": "Sky", "tiled": {"image": "shared/dot.svg", "offset": [0.3, 0.1]},
                 "behaviours": [{"class": "bgScrollling", "speed": 0.25}]}])"_json);
    // Each frame adds 0.25 * 0.25 = 0.0625. These values are exact in binary, so the logged text
    // and the final offset can be compared without a tolerance.
    for (int i = 0; i < 5; ++i) t.frame(0.25f);
    EXPECT_EQ(t.of("log"),
              (std::vector<std::string>{"X1 :0.0625", "X1 :0.125", "X1 :0.1875", "X1 :0.25", "X1 :0.3125"}));
    EXPECT_EQ(t.of("particle"), (std::vector<std::string>{"collision", "partical1"}));
    EXPECT_EQ(t.get("collision").get<eng::ParticleEffect>()->params.sortingOrder, 50);
    EXPECT_EQ(t.get("partical1").get<eng::ParticleEffect>()->params.sortingOrder, 50);
    auto& renderer = *t.get("Sky").get<eng::Renderer>();
    EXPECT_EQ(renderer.textureOffset, (eng::Vec2{0.3125f, 0}));
    // Sixteen frames in all: 16 * 0.0625 = 1, which wraps to 0.
    for (int i = 0; i < 11; ++i) t.frame(0.25f);  // four seconds: a whole repeat
    EXPECT_EQ(t.of("log").back(), "X1 :0");
    // No frame follows, so disabling must itself put back the offset from the scene data,
    // including the y that scrolling had set to 0.
    t.get("Sky").behaviour<shell::BgScrolling>()->setEnabled(false);
    EXPECT_EQ(renderer.textureOffset, (eng::Vec2{0.3f, 0.1f}));
}

// The object's own left, (-1, 0), turned by 90 degrees is (0, -1), so one second of drift ends at
// (0, -3).
TEST(ScrollScript, DriftsAlongItsOwnAxes) {
    EffectScene t("ScrollScript", {0, 0, 0}, 90);
    t.advance(1, 0.25f);
    EXPECT_NEAR(t.thing().position().x, 0, 1e-4);
    EXPECT_NEAR(t.thing().position().y, -3, 1e-4) << "turned a quarter, 'left' is down";
}

// --- One class, many names ---

TEST(MotionEffects, EveryNameIsMadeFromDataAndFoundByItsNameOnly) {
    // Runs over the effect table itself, so an entry added there is covered without a change here.
    // Each name gets a fresh world.
    for (const auto& [name, motion] : shell::motionEffects()) {
        SCOPED_TRACE(name);
        EffectScene t(name);
        shell::MotionEffect* made = shell::findMotion(t.thing(), name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->name(), name);
        // All the names share one class, so a lookup by type alone would find this effect under
        // every other name too.
        for (const auto& [other, unused] : shell::motionEffects()) {
            if (other != name) {
                EXPECT_EQ(shell::findMotion(t.thing(), other), nullptr) << other;
            }
        }
        t.frame();
        EXPECT_EQ(t.world.tweens().countFor(t.thing()), 1u) << "one tween, sent at start";
    }
}

TEST(MotionEffects, ScriptsAddAndRemoveThemByName) {
    EffectScene t("Rootate");
    shell::addMotion(t.thing(), "LoopRotate");
    shell::removeMotion(t.thing(), "Rootate");
    EXPECT_EQ(shell::findMotion(t.thing(), "Rootate"), nullptr) << "gone at once for lookups";
    // The lookups above miss the removed effect at once, but the behaviour list is counted only
    // after this frame.
    t.frame();
    EXPECT_NE(shell::findMotion(t.thing(), "LoopRotate"), nullptr);
    EXPECT_EQ(t.thing().behaviours().size(), 1u);
    shell::removeMotion(t.thing(), "ButtonEffect");  // none there: nothing happens
    EXPECT_THROW(shell::addMotion(t.thing(), "Wobble"), std::invalid_argument);
    // `findMotion` answers null for an effect the object lacks; `motionOf` throws instead.
    EXPECT_THROW(shell::motionOf(t.thing(), "Rootate"), eng::MissingObject);
}
