// Triggers and gravity: when an overlap begins, boxes as drawn, bodies falling.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/test_world.h"

using test::Recorder;
using test::TestWorld;

namespace {

// Recorder::sink is shared by all Recorders and points into this fixture, so TearDown clears it
// before calls is destroyed.
struct PhysicsTest : ::testing::Test {
    TestWorld t;
    std::vector<std::string> calls;
    void SetUp() override { Recorder::sink = &calls; }
    void TearDown() override { Recorder::sink = nullptr; }
    long count(const std::string& what) const { return std::count(calls.begin(), calls.end(), what); }
};

}  // namespace

TEST_F(PhysicsTest, TriggerEntryOnceWhenOverlapBeginsAndOnlyWithABody) {
    t.build(R"([{"name": "Olive", "position": [-3, 0], "collider": {"size": [0.5, 0.5, 1]}, "body": {}},
                {"name": "Basket", "position": [0, 0], "collider": {"size": [1, 1, 1]}},
                {"name": "Rock", "position": [0, 0.2], "collider": {"size": [1, 1, 1]}}])"_json);
    t.get("Basket").addBehaviour<Recorder>();
    t.get("Rock").addBehaviour<Recorder>();
    eng::Object& olive = t.get("Olive");
    t.frame();
    EXPECT_EQ(count("Basket.enter:Rock"), 0) << "two colliders without a body never touch";
    // The olive's left edge is now at 0.6 - 0.25 = 0.35, inside the basket's right edge at 0.5. At
    // -3 it was well clear.
    olive.setPosition({0.6f, 0, 0});
    t.advance(0.5f);
    EXPECT_EQ(count("Basket.enter:Olive"), 1) << "staying inside is not a new entry";
    olive.get<eng::Collider>()->enabled = false;
    // This frame runs with the collider off, so the overlap has ended before it is enabled again.
    t.frame();
    olive.get<eng::Collider>()->enabled = true;
    t.frame();
    EXPECT_EQ(count("Basket.enter:Olive"), 2) << "an overlap that exists when a collider is enabled begins anew";
}

// With a unit collider the bar is 4 long and 0.2 thick, turned to run through (1.2, 1.2). Probe is
// about 1.7 along it, within the half length of 2; Miss is as far off to the side. An upright box
// around the turned bar would reach about 1.48 each way and wrongly take in Miss, while an
// unturned bar would touch neither.
TEST_F(PhysicsTest, RotatedAndScaledBoxesOverlapAsDrawn) {
    t.build(R"([{"name": "Bar", "position": [0, 0], "rotation": 45, "scale": [4, 0.2], "collider": {}},
                {"name": "Probe", "position": [1.2, 1.2], "collider": {"size": [0.2, 0.2, 1]}, "body": {}},
                {"name": "Miss", "position": [1.2, -1.2], "collider": {"size": [0.2, 0.2, 1]}, "body": {}}])"_json);
    t.get("Bar").addBehaviour<Recorder>();
    t.frame();
    EXPECT_EQ(count("Bar.enter:Probe"), 1);
    EXPECT_EQ(count("Bar.enter:Miss"), 0);
}

TEST_F(PhysicsTest, GravityPullsBodiesDown) {
    t.build(R"([{"name": "Leaf", "position": [0, 2], "body": {"gravity": true}},
                {"name": "Pinned", "position": [0, 2], "body": {"gravity": false}}])"_json);
    t.advance(1);
    // One second of free fall from rest drops 9.81 / 2 = 4.905, from 2 to -2.905. The tolerance
    // leaves room for the error of moving in steps.
    EXPECT_NEAR(t.get("Leaf").position().y, 2 - 9.81f / 2, 0.2f);
    EXPECT_FLOAT_EQ(t.get("Pinned").position().y, 2);
}
