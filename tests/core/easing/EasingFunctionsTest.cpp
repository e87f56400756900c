/*
 * Pins the numbers produced by the easing curves, reached by type through ApplyEasing, by index
 * through the Functions table and by direct calls. The EasingType values, the order of the table
 * and Count have to agree, because a type's number is its index. Further tests cover times outside
 * 0 to 1, type values that name no curve, and the narrow tolerance around the ends of the
 * exponential curves.
 */
#include "core/easing/EasingFunctions.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Quellhorn::Core::Easing;

namespace {

// Expected results at times 0, 0.5 and 1. In and Out curves mirror each other, so their middles
// add up to 1, as with 0.03125 for QuintIn and 0.96875 for QuintOut. The symmetric curves pass
// through 0.5.
struct CurveCase {
    EasingType type;
    float at0;
    float atHalf;
    float at1;
};

// Every curve at its start, middle and end, worked out by hand from its formula.
const CurveCase curveCases[] = {
    {EasingType::Linear, 0, 0.5f, 1},
    {EasingType::QuadIn, 0, 0.25f, 1},
    {EasingType::QuadOut, 0, 0.75f, 1},
    {EasingType::QuadOutIn, 0, 0.5f, 1},
    {EasingType::CubicIn, 0, 0.125f, 1},
    {EasingType::CubicOut, 0, 0.875f, 1},
    {EasingType::CubicInOut, 0, 0.5f, 1},
    {EasingType::QuartIn, 0, 0.0625f, 1},
    {EasingType::QuartOut, 0, 0.9375f, 1},
    {EasingType::QuartInOut, 0, 0.5f, 1},
    {EasingType::QuintIn, 0, 0.03125f, 1},
    {EasingType::QuintOut, 0, 0.96875f, 1},
    {EasingType::QuintInOut, 0, 0.5f, 1},
    {EasingType::SineIn, 0, 0.29289322f, 1},
    {EasingType::SineOut, 0, 0.70710678f, 1},
    {EasingType::SineInOut, 0, 0.5f, 1},
    {EasingType::CircIn, 0, 0.13397460f, 1},
    {EasingType::CircOut, 0, 0.86602540f, 1},
    {EasingType::CircInOut, 0, 0.5f, 1},
    {EasingType::ExpoIn, 0, 0.03125f, 1},
    {EasingType::ExpoOut, 0, 0.96875f, 1},
    {EasingType::ExpoInOut, 0, 0.5f, 1},
    {EasingType::ElasticIn, 0, -0.02209709f, 1},
    {EasingType::ElasticOut, 0, 1.02209709f, 1},
    {EasingType::ElasticInOut, 0, 0.5f, 1},
    {EasingType::BackIn, 0, -0.375f, 1},
    {EasingType::BackOut, 0, 1.375f, 1},
    {EasingType::BackInOut, 0, 0.5f, 1},
    {EasingType::BounceIn, 0, 0.28125f, 1},
    {EasingType::BounceOut, 0, 0.71875f, 1},
    {EasingType::BounceInOut, 0, 0.5f, 1},
};

TEST(EasingFunctionsTest, EveryCurveAtStartMiddleAndEnd) {
    // A curve added to the enum and counted, but given no row above, fails here instead of going
    // untested.
    ASSERT_EQ(std::size(curveCases), static_cast<size_t>(EasingFunctions::Count));
    for (const CurveCase& c : curveCases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_NEAR(EasingFunctions::ApplyEasing(0, c.type), c.at0, 1e-5f);
        EXPECT_NEAR(EasingFunctions::ApplyEasing(0.5f, c.type), c.atHalf, 1e-5f);
        EXPECT_NEAR(EasingFunctions::ApplyEasing(1, c.type), c.at1, 1e-5f);
    }
}

TEST(EasingFunctionsTest, TableIsIndexedByTypeValue) {
    // The batched job calls curves through the table: element k must be the curve of value k.
    const float probes[] = {-0.3f, 0.1f, 0.37f, 0.5f, 0.8f, 1.4f};
    for (int k = 0; k < EasingFunctions::Count; ++k)
        for (float t : probes) {
            SCOPED_TRACE(k);
            float direct = EasingFunctions::ApplyEasing(t, static_cast<EasingType>(k));
            float viaTable = EasingFunctions::Functions[static_cast<size_t>(k)](t);
            // Outside 0 to 1 a circular curve can take the root of a negative number. NaN never
            // equals itself, so a plain comparison would fail even when both paths agree.
            if (std::isnan(direct))
                EXPECT_TRUE(std::isnan(viaTable));
            else
                EXPECT_EQ(direct, viaTable);
        }
    // The loop would also pass if ApplyEasing itself read a wrongly ordered table. Comparing
    // addresses ties two entries to their named functions independently of that.
    EXPECT_EQ(EasingFunctions::Functions[static_cast<size_t>(EasingType::QuadOutIn)],
              &EasingFunctions::QuadOutIn);
    EXPECT_EQ(EasingFunctions::Functions[static_cast<size_t>(EasingType::BounceInOut)],
              &EasingFunctions::BounceInOut);
}

// One curve at a single time, for points the start, middle and end table can't cover.
struct PointCase {
    EasingType type;
    float t;
    float expected;
};

TEST(EasingFunctionsTest, ValuesInsideAndPastTheRange) {
    // QuadOutIn at 0.25 gives 2 * 0.0625 = 0.125, and at 0.75 it gives 1 - 2 * 0.0625 = 0.875.
    // QuadIn at 1.2 gives 1.44, since times past the range are not clamped.
    const PointCase cases[] = {
        {EasingType::QuadOutIn, 0.25f, 0.125f},   {EasingType::QuadOutIn, 0.75f, 0.875f},
        {EasingType::BackIn, 0.5f, -0.375f},      {EasingType::BackOut, 0.5f, 1.375f},
        {EasingType::CubicInOut, 0.25f, 0.0625f}, {EasingType::BounceOut, 0.2f, 0.3025f},
        {EasingType::BounceOut, 0.95f, 0.973f},   {EasingType::BounceOut, 0.8f, 0.912243f},
        {EasingType::QuadIn, 1.2f, 1.44f},        {EasingType::Linear, -0.5f, -0.5f},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_NEAR(EasingFunctions::ApplyEasing(c.t, c.type), c.expected, 1e-5f) << "t = " << c.t;
    }
    EXPECT_NEAR(EasingFunctions::BounceOut(1), 1, 1e-6f);
    EXPECT_NEAR(EasingFunctions::ElasticOut(0), 0, 1e-6f);
}

TEST(EasingFunctionsTest, UnknownTypeReturnsInput) {
    // Valid values run from 0 to 30, so -1 and 31 are the nearest ones outside. The input comes
    // back as it is, even when it lies outside 0 to 1.
    for (int value : {-1, 31, 1000})
        for (float t : {0.25f, -2.0f, 7.5f})
            EXPECT_EQ(EasingFunctions::ApplyEasing(t, static_cast<EasingType>(value)), t) << value;
}

TEST(EasingFunctionsTest, ExpoEndsReturnInputWithinStrictTolerance) {
    // The bare formula gives 2 to the power of -10, about 0.00098, at time 0. Times closer to the
    // end than 1e-5 are therefore returned directly, on either side of it.
    for (float t : {0.0f, 9.9e-6f, -9.9e-6f, 5e-7f})
        EXPECT_EQ(EasingFunctions::ExpoIn(t), t) << t;
    for (float t : {1.0f, 1.0f - 9e-6f, 1.0f + 9e-6f})
        EXPECT_EQ(EasingFunctions::ExpoOut(t), t) << t;
    for (float t : {0.0f, 1.0f, 1.0f - 9e-6f})
        EXPECT_EQ(EasingFunctions::ExpoInOut(t), t) << t;
    // At exactly the tolerance the comparison fails and the formula applies.
    EXPECT_NE(EasingFunctions::ExpoIn(1e-5f), 1e-5f);
    // Just 1e-5 from the start the formula already applies, so the result jumps from nearly 0 to
    // about 0.0009766.
    EXPECT_NEAR(EasingFunctions::ExpoIn(1e-5f), 0.0009766f, 1e-6f);
}

TEST(EasingFunctionsTest, ApproximatelyIsStrict) {
    EXPECT_TRUE(EasingFunctions::Approximately(1, 1));
    EXPECT_TRUE(EasingFunctions::Approximately(0, 9.99e-6f));
    EXPECT_FALSE(EasingFunctions::Approximately(0, 1e-5f));
    // The second argument lies below the first here, so a signed difference taken the wrong way
    // round would wrongly pass as close.
    EXPECT_FALSE(EasingFunctions::Approximately(0, -2e-5f));
}

} // namespace
