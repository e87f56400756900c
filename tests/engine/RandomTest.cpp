/*
 * Pins the exact output of the global Random functions and of SeededRandom objects, then checks
 * what must hold for whatever they draw: bounds, reachability of both ends, and even spread. The
 * global functions share one state, so tests that need known values set it first with InitState or
 * SetState, while each SeededRandom carries its own. Draws advance the state, so inserting,
 * removing or reordering a call in a pinned test changes the expected values after it.
 */
#include "engine/Random.h"

#include "engine/Log.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

using namespace Quellhorn::Engine;

// These sequences pin the generator: saved replays and seeded levels depend on them never changing.
TEST(Random, SeedsGiveFixedStatesAndDraws) {
    struct Case {
        int32_t seed;
        Random::State state;
        uint32_t draws[5];
    };
    // Covers zero, an ordinary seed, a negative one and the lowest int32_t. Seed 0 still expands
    // to four nonzero words.
    const Case cases[] = {
        {0,
         {0x92CA2F0Eu, 0x3CD6E3F3u, 0x1B147DCCu, 0x4C081DBFu},
         {0x8F79F96Fu, 0x043B5A08u, 0xBC79BD5Eu, 0xB090AA8Bu, 0xF0628F77u}},
        {42,
         {0x3805EA2Cu, 0xEB5CD984u, 0x1327AACBu, 0xC5BA443Du},
         {0xD2F9822Cu, 0xDF64F10Eu, 0xF13B69DBu, 0xE6B7406Du, 0xF8415675u}},
        {-1,
         {0x36DEB503u, 0xFC2FB9B6u, 0x2994C1B5u, 0x6A06E134u},
         {0xA9B337DAu, 0x28D0C953u, 0xA7C63C95u, 0xFA946618u, 0xCAA99377u}},
        {INT32_MIN,
         {0xBD12A56Au, 0x122C23BDu, 0x0C46D892u, 0xBDB23649u},
         {0x95A3ED60u, 0xE6E105A2u, 0xDC59D3A4u, 0xF075B618u, 0x7A378D9Bu}},
    };
    for (const Case& c : cases) {
        // NextRaw advances the state it is given, so the seeded state has to be compared before
        // the first draw.
        Random::State state = Random::StateFromSeed(c.seed);
        EXPECT_EQ(state, c.state) << c.seed;
        for (uint32_t expected : c.draws)
            EXPECT_EQ(Random::NextRaw(state), expected) << c.seed;
    }
}

TEST(Random, HelpersGiveFixedDraws) {
    Random::InitState(42);
    // These continue from the raw draws pinned above for seed 42. The first, 0xD2F9822C, loses its
    // low 9 bits to become 6913217, and 6913217 / 8388607 is 0.8241198. The comparison is exact,
    // so even a rounding change in the arithmetic fails here.
    for (float expected : {0.824119806f, 0.872634053f, 0.942312837f, 0.901233792f})
        EXPECT_EQ(Random::Value(), expected);
    // The fifth raw draw for seed 42, 0xF8415675, maps to about 0.969747, and -5 + 0.969747 * 10
    // gives 4.69747.
    for (float expected : {4.69747066f, -4.98700857f, -3.35771561f, -0.356068134f})
        EXPECT_EQ(Random::Range(-5.0f, 5.0f), expected);
    for (int expected : {5, 1, 3, 2, 6, 2, 2, 4})
        EXPECT_EQ(Random::Range(0, 10), expected);
    // With the bounds reversed, the first argument is still the included one: 10 may come up and 5
    // may not.
    for (int expected : {8, 10, 8, 10, 6, 10, 6, 10})
        EXPECT_EQ(Random::Range(10, 5), expected);
    EXPECT_EQ(Random::InsideUnitCircle(), Vector2(0.333702207f, 0.770726681f));
    EXPECT_EQ(Random::OnUnitSphere(), Vector3(0.655444324f, 0.74626404f, 0.116115198f));

    SeededRandom seeded(-7);
    for (int expected : {539307690, 1951621029, 259467990, 277521432})
        EXPECT_EQ(seeded.Next(), expected);
    for (int expected : {20, 93, 50, 3, 0, 84})
        EXPECT_EQ(seeded.Next(100), expected);
    // The upper bound is excluded, so these lie between -3 and 2.
    for (int expected : {-3, 1, -3, 0, -2, 1})
        EXPECT_EQ(seeded.Next(-3, 3), expected);
    for (double expected : {0.5672517537500702, 0.41729146060677813, 0.92166824909734379})
        EXPECT_EQ(seeded.NextDouble(), expected);
    for (float expected : {0.671169519f, 0.346262157f, 0.127747715f})
        EXPECT_EQ(seeded.NextFloat(), expected);
}

TEST(Random, SeededStreamMatchesGlobalForTheSameSeed) {
    for (int32_t seed : {0, 1, -1, 123456, INT32_MAX, INT32_MIN}) {
        Random::InitState(seed);
        SeededRandom seeded(seed);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(seeded.Value(), Random::Value()) << seed;
        // Equal states after the loop show that both sides also used up the same number of raw
        // draws, not just that they returned equal values.
        EXPECT_EQ(seeded.GetState(), Random::GetState());
    }
    // The sign of the seed must count: taking its absolute value would make these two streams the
    // same.
    EXPECT_NE(Random::StateFromSeed(1), Random::StateFromSeed(-1));
}

TEST(Random, SavedStateReplaysTheSequence) {
    Random::InitState(-99);
    // Moves the generator off its freshly seeded state, so that the saved one is from the middle
    // of a sequence.
    Random::Range(0, 5);
    Random::State saved = Random::GetState();
    std::vector<float> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(Random::Range(-1.0f, 1.0f) + static_cast<float>(Random::Range(0, 1000)));
    Random::SetState(saved);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(Random::Range(-1.0f, 1.0f) + static_cast<float>(Random::Range(0, 1000)), first[i]);

    SeededRandom a(5);
    a.Next();
    // A copy takes the current position along and then advances by itself. If the copy shared its
    // state with the source, the draws in the loop below would interleave and differ.
    SeededRandom fork = a;
    SeededRandom restored(0);
    restored.SetState(a.GetState());
    for (int i = 0; i < 50; ++i) {
        int32_t next = a.Next();
        ASSERT_EQ(fork.Next(), next);
        ASSERT_EQ(restored.Next(), next);
    }
}

TEST(Random, AllZeroStateIsRefused) {
    // Must exist before the first SetState, since both refusals are counted through it: one
    // warning from the global call and one from the object.
    LogCapture capture;
    Random::SetState({});
    EXPECT_EQ(Random::GetState(), Random::StateFromSeed(0));
    SeededRandom seeded(3);
    seeded.SetState({});
    EXPECT_EQ(seeded.GetState(), Random::StateFromSeed(0));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
    // Drawing from a copy leaves the global state where it is.
    Random::State copy = Random::GetState();
    EXPECT_NE(Random::NextRaw(copy), 0u);
}

TEST(Random, UnitMappingReachesBothEnds) {
    struct Case {
        uint32_t raw;
        float expected;
    };
    // The top 23 bits choose the level, so 0x1FF is still level 0 and 0x200 is level 1. Dividing
    // by 2^23 - 1 instead of 2^23 is what lets the highest level, 0xFFFFFE00 >> 9 = 8388607, give
    // exactly 1.
    const Case cases[] = {
        {0u, 0.0f},
        {0x1FFu, 0.0f},
        {0x200u, 1.0f / 8388607.0f},
        {0x80000000u, 4194304.0f / 8388607.0f},
        {0xFFFFFE00u, 1.0f},
        {0xFFFFFFFFu, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Random::UnitFromRaw(c.raw), c.expected) << std::hex << c.raw;

    // Every one of the 2^23 levels is distinct, in order and inside [0, 1].
    float previous = -1;
    for (uint32_t level = 0; level < (1u << 23); ++level) {
        // Shifting by 9 places the level in the bits that the mapping keeps.
        float value = Random::UnitFromRaw(level << 9);
        ASSERT_GT(value, previous) << level;
        ASSERT_LE(value, 1.0f) << level;
        previous = value;
    }
}

TEST(Random, FloatRangesStayInside) {
    struct Case {
        float min, max;
    };
    // Includes reversed and equal bounds, and a pair whose width, FLT_MAX - -FLT_MAX, overflows a
    // float to infinity.
    const Case cases[] = {{0, 1},          {-5, 5}, {3, -2}, {0.1f, 0.3f}, {7, 7}, {-FLT_MAX, FLT_MAX},
                          {1e-30f, 2e-30f}};
    SeededRandom random(11);
    for (const Case& c : cases) {
        float low = std::min(c.min, c.max), high = std::max(c.min, c.max);
        for (int i = 0; i < 10000; ++i) {
            float value = random.Range(c.min, c.max);
            // A NaN fails this as well, because both comparisons with it are false.
            ASSERT_TRUE(value >= low && value <= high) << c.min << " " << c.max << " gave " << value;
        }
    }
}

TEST(Random, IntRangesExcludeMaxAndRunEitherWay) {
    struct Case {
        int min, max;
        int low, high; // every value in [low, high] comes up and nothing else
    };
    // The first bound is included and the second excluded in either direction, so {-2, -6} yields
    // -5 to -2. Equal bounds yield that one value.
    const Case cases[] = {
        {0, 10, 0, 9}, {10, 5, 6, 10}, {-3, -1, -3, -2}, {0, 1, 0, 0}, {4, 4, 4, 4}, {-2, -6, -5, -2},
    };
    SeededRandom random(8);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 10000; ++i) {
            int value = random.Range(c.min, c.max);
            ASSERT_TRUE(value >= c.low && value <= c.high) << c.min << " " << c.max << " gave " << value;
            seen.insert(value);
        }
        // The values are already known to lie inside [low, high], so a matching count of distinct
        // ones means that none was missed.
        EXPECT_EQ(static_cast<int>(seen.size()), c.high - c.low + 1) << c.min << " " << c.max;
    }
    // The width here is 2^32 - 1, which does not fit in an int.
    for (int i = 0; i < 10000; ++i) {
        int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_NE(value, INT_MAX);
        value = random.Range(INT_MAX, INT_MIN);
        ASSERT_NE(value, INT_MIN);
    }
}

TEST(Random, SeededIntegersStayInBounds) {
    SeededRandom random(1);
    for (int i = 0; i < 10000; ++i) {
        int32_t any = random.Next();
        // INT32_MAX itself is excluded.
        ASSERT_TRUE(any >= 0 && any < INT32_MAX);
        int32_t capped = random.Next(7);
        ASSERT_TRUE(capped >= 0 && capped < 7);
        int32_t between = random.Next(-10, -5);
        ASSERT_TRUE(between >= -10 && between < -5);
        double unit = random.NextDouble();
        ASSERT_TRUE(unit >= 0.0 && unit < 1.0);
        float unitFloat = random.NextFloat();
        ASSERT_TRUE(unitFloat >= 0.0f && unitFloat < 1.0f);
    }
    EXPECT_EQ(random.Next(1), 0);

    LogCapture capture;
    // An empty range is a legal request: it returns the lower bound without logging.
    EXPECT_EQ(random.Next(0), 0);
    EXPECT_EQ(random.Next(5, 5), 5);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    // A negative cap or reversed bounds also return the lower bound, but log an error each. This
    // differs from Range, which accepts bounds in either order.
    EXPECT_EQ(random.Next(-4), 0);
    EXPECT_EQ(random.Next(9, 2), 9);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

TEST(Random, PointsAreInsideAndEvenlySpread) {
    SeededRandom random(2024);
    constexpr int Draws = 10000;
    int innerCircle = 0, innerBall = 0;
    Vector3 sphereSum;
    Vector2 circleSum;
    for (int i = 0; i < Draws; ++i) {
        Vector2 inCircle = random.InsideUnitCircle();
        ASSERT_LE(inCircle.SqrMagnitude(), 1.0f);
        circleSum += inCircle;
        // Adds one when the point is within half the radius: the squared length is compared with
        // 0.5 * 0.5.
        innerCircle += inCircle.SqrMagnitude() <= 0.25f;

        Vector3 inBall = random.InsideUnitSphere();
        ASSERT_LE(inBall.SqrMagnitude(), 1.0f);
        innerBall += inBall.SqrMagnitude() <= 0.25f;

        Vector3 onSphere = random.OnUnitSphere();
        ASSERT_NEAR(onSphere.Magnitude(), 1.0f, 1e-5f);
        sphereSum += onSphere;
    }
    // Half the radius holds a quarter of a disc's area and an eighth of a ball's volume.
    EXPECT_NEAR(innerCircle / double(Draws), 0.25, 0.02);
    // The tolerance is over four standard deviations: sqrt(0.125 * 0.875 / 10000) is about 0.0033.
    EXPECT_NEAR(innerBall / double(Draws), 0.125, 0.015);
    // Points spread evenly around the centre nearly cancel out, so a mean far from zero would show
    // a lean to one side.
    EXPECT_LT((circleSum / Draws).Magnitude(), 0.03f);
    EXPECT_LT((sphereSum / Draws).Magnitude(), 0.04f);
}
