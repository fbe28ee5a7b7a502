// The test world itself: its clock runs whole frames, exactly as many as the duration holds,
// and its frame is the game's frame, animation step included.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/test_world.h"

namespace {

// The float nearest 1/60 lies slightly above the true value, so 120 such steps come to about
// 2.0000001 and a truncated quotient would give 119 frames. Several cases use steps like this that
// a float cannot hold exactly, and zero seconds must run no frame at all.
TEST(TestWorldClock, AdvanceRunsTheFramesTheDurationHoldsNotAFrameMore) {
    struct Case {
        float seconds, dt;
        std::uint64_t frames;
    };
    for (const Case& c : {Case{2.0f, 1.0f / 60, 120}, Case{0.5f, 1.0f / 60, 30}, Case{1.0f / 60, 1.0f / 60, 1},
                          Case{10.0f, 1.0f / 60, 600}, Case{0.3f, 0.1f, 3}, Case{1.0f, 1.0f / 3, 3},
                          Case{0.05f, 0.01f, 5}, Case{0.0f, 1.0f / 60, 0}, Case{0.6f, 0.2f, 3}}) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s in frames of " + std::to_string(c.dt));
        test::TestWorld t;
        t.advance(c.seconds, c.dt);
        EXPECT_EQ(t.world.frame(), c.frames);
        EXPECT_NEAR(t.world.time(), c.seconds, 1e-4);
    }
}

TEST(TestWorldClock, ManyShortAdvancesAddUpToTheirFrames) {
    test::TestWorld t;
    // 0.1 over a 1/60 step comes out a hair under 6, so losing one frame to rounding on every call
    // would give 500 frames instead of 600.
    for (int i = 0; i < 100; ++i) t.advance(0.1f);  // 6 frames each
    EXPECT_EQ(t.world.frame(), 600u);
}

TEST(TestWorldFrame, AnimatorsAndParticlesRunWithoutBeingInstalledByHand) {
    test::TestWorld t;
    t.build(nlohmann::json::parse(R"([
      {"name": "Bird", "sprite": {"image": "rest"},
       "spriteAnimator": {"clips": {"flap": {"frames": ["a", "b"], "fps": 10, "loop": true}}}},
      {"name": "Fx", "particles": {"burst": 4, "lifetime": 1}}])"));
    t.get("Bird").get<eng::SpriteAnimator>()->play();
    t.get("Fx").get<eng::ParticleEffect>()->play();
    // At 10 fps a picture lasts 0.1 s, so 0.15 s lands in the middle of "b", away from any change
    // of picture.
    t.advance(0.15f, 0.01f);
    EXPECT_EQ(t.get("Bird").get<eng::Sprite>()->image, "b");
    EXPECT_EQ(t.get("Fx").get<eng::ParticleEffect>()->particles.size(), 4u);
}

}  // namespace
