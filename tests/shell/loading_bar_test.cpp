// The loading bar on the game's loading panel, under frame times that do not divide its run.

#include <gtest/gtest.h>

#include "shell/scene/loading_bar.h"
#include "shell/scene/scene_script.h"
#include "tests/shell/shell_world.h"

using shelltest::ShellWorld;

namespace {

/// A scene script that runs its bar from the scene start, as the drive scene does.
struct BarScene : shell::SceneScript<BarScene>, shell::LoadingBar {
    // Counts the frames on which the bar reported its end; the tests compare it before and after a
    // frame.
    int completions = 0;
    // Offers the bar's own fields to the scene data, which is how `Loading` and `fill` get their
    // objects.
    static void fields(eng::Fields<BarScene>& f) { shell::LoadingBar::addFields(f); }
    void Start() override {
        resetLoadingBar();
        runLoadingBar();
    }
    void Update() override {
        // This override replaces the base Update, so the base's work for each frame has to be
        // called here.
        SceneScript::Update();
        if (stepLoadingBar(deltaTime())) ++completions;
    }
};

class LoadingBarFrames : public ::testing::TestWithParam<float> {};

struct BarWorld : ShellWorld {
    BarWorld() {
        // Must come before the build, because the scene data names the class by this string.
        registry.add<BarScene>("BarScene");
        addCamera();
        build(R"([{"include": "shared/loading"},
                  {"name": "Driving", "behaviours": [{"class": "BarScene", "Loading": "Loading", "fill": "Loading/fill"}]}])"_json);
    }
    BarScene& bar() { return *get("Driving").behaviour<BarScene>(); }
};

}  // namespace

// A frame that starts at width 1 or less grows the bar; one that starts above 1 completes it. At
// 0.25 s a frame adds 0.3 * 0.25 = 0.075, so fourteen steps reach 1.05 and the next frame
// completes.
TEST_P(LoadingBarFrames, CompletesOnceOnTheFirstFrameThatStartsAboveOne) {
    const float dt = GetParam();
    BarWorld t;
    auto& bar = t.bar();
    auto& clip = *bar.fill->get<eng::ClippedSprite>();
    EXPECT_FALSE(bar.Loading->activeSelf()) << "the panel waits inactive";

    int completedOn = -1;
    // Eight seconds, more than twice the filling time, so a second completion would be caught.
    for (int frame = 0; frame < static_cast<int>(8 / dt); ++frame) {
        // Read before the frame runs, since the rule depends on the width at its start.
        float startWidth = clip.clipWidth;
        int before = bar.completions;
        t.frame(dt);
        ASSERT_TRUE(bar.Loading->activeSelf());
        if (bar.completions == before) {
            // Once the bar has completed, its width may stay above 1 without completing again.
            ASSERT_TRUE(startWidth <= 1 || completedOn >= 0)
                << "frame " << frame << " started at width " << startWidth << " and did not complete";
            continue;
        }
        ASSERT_EQ(completedOn, -1) << "completed a second time on frame " << frame;
        EXPECT_GT(startWidth, 1) << "completed on frame " << frame << " at width " << startWidth;
        completedOn = frame;
    }
    ASSERT_GE(completedOn, 0) << "never completed";
    EXPECT_EQ(bar.completions, 1);
    EXPECT_FALSE(bar.isok);
    EXPECT_LE(clip.clipWidth, 1 + 0.3f * dt + 1e-5f) << "at most one frame's growth past the end";
    EXPECT_FLOAT_EQ(clip.clipX, 0);
    EXPECT_FLOAT_EQ(clip.clipHeight, 1);
    EXPECT_NEAR(static_cast<float>(completedOn) * dt, 1 / 0.3f, 2 * dt) << "fills in about 3.3 s";
    EXPECT_TRUE(t.of("miss").empty());
}

// The cast gives the names 16, 142, 333, 250 and 33 ms; two equal names would clash.
INSTANTIATE_TEST_SUITE_P(FrameTimes, LoadingBarFrames, ::testing::Values(1.0f / 60, 1.0f / 7, 0.333f, 0.25f, 1.0f / 30),
                         [](const auto& p) { return "dt" + std::to_string(static_cast<int>(p.param * 1000)) + "ms"; });

TEST(LoadingBar, AFrameThatStartsAtExactlyOneStillFills) {
    BarWorld t;
    // Runs Start first, which resets the bar; a width set before this frame would be lost.
    t.frame(0.25f);
    auto& clip = *t.bar().fill->get<eng::ClippedSprite>();
    clip.clipWidth = 1;
    t.frame(0.25f);
    EXPECT_EQ(t.bar().completions, 0);
    EXPECT_FLOAT_EQ(clip.clipWidth, 1.075f);
    t.frame(0.25f);
    EXPECT_EQ(t.bar().completions, 1);
}
