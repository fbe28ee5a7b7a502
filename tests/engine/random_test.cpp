// The game's own mapping of random numbers to ranges: in range, every value reachable, and the
// same numbers for a seed on every standard library (the table below is what mt19937_64,
// which the standard specifies bit for bit, gives through our mapping).
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

TEST(Random, IntegersCoverTheRangeAndNothingElse) {
    struct Case {
        int a, b;
    };
    for (Case c : std::vector<Case>{{0, 1}, {0, 2}, {-3, 4}, {5, 17}, {3, 3}, {4, 2}}) {
        eng::Random r(7);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(r.range(c.a, c.b));
        if (c.b <= c.a) {
            EXPECT_EQ(seen, std::set<int>{c.a});
            continue;
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.b - c.a) << c.a << ".." << c.b;
        EXPECT_EQ(*seen.begin(), c.a);
        EXPECT_EQ(*seen.rbegin(), c.b - 1);
    }
}

TEST(Random, RealsStayWithinBothEnds) {
    eng::Random r(11);
    for (int i = 0; i < 10000; ++i) {
        float v = r.range(-2.5f, 4.0f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 4.0f);
    }
    EXPECT_EQ(r.range(3.0f, 3.0f), 3.0f);
    std::mt19937_64 e(1);
    EXPECT_EQ(eng::uniformBelow(e, 0), 0u);
    EXPECT_EQ(eng::uniformBelow(e, 1), 0u);
}

TEST(Random, OneSeedGivesTheseNumbersEverywhere) {
    eng::Random r(20240611);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(r.range(0, 100));
    std::vector<float> reals;
    for (int i = 0; i < 4; ++i) reals.push_back(r.range(0.0f, 1.0f));
    EXPECT_EQ(ints, (std::vector<int>{85, 56, 93, 59, 36, 45, 84, 42}));
    EXPECT_EQ(reals, (std::vector<float>{0.125941291f, 0.533515573f, 0.0206570644f, 0.41708371f}));
}
