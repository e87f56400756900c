/*
 * Checks that an EasingCurve sorts its keys, blends values and tangents between them, holds the
 * end values outside them and loads from JSON.
 */
#include "core/easing/EasingCurve.h"

#include "engine/Json.h"

#include <gtest/gtest.h>

using namespace Quellhorn::Core::Easing;
using namespace Quellhorn::Engine;

namespace {

TEST(EasingCurveTest, EvaluatesHermiteSegmentsAndHoldsEnds) {
    // Keys given out of order; the curve sorts them.
    EasingCurve curve({{1, 1, 0, 0}, {0, 0, 0, 0}, {2, 0, -1, -1}});
    struct Case {
        float t;
        float expected;
    };
    // With flat tangents, 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625. At 1.5 the arriving
    // tangent of -1 adds 0.125 to the midpoint 0.5.
    const Case cases[] = {
        {-1, 0}, {0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {1, 1}, {1.5f, 0.625f}, {2, 0}, {3, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-6f) << c.t;

    EXPECT_EQ(EasingCurve().Evaluate(0.5f), 0.0f);
    EasingCurve linear({{0, 0, 1, 1}, {1, 1, 1, 1}});
    for (float t : {0.1f, 0.3f, 0.7f})
        EXPECT_NEAR(linear.Evaluate(t), t, 1e-6f);
}

TEST(EasingCurveTest, ReadsKeysFromRecordsInTimeOrder) {
    EasingCurve curve;
    ASSERT_TRUE(
        Json::FromText(R"({"keys":[{"time":1,"value":2},{"time":0,"value":4,"outTangent":0}]})", curve));
    ASSERT_EQ(curve.keys().size(), 2u);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_EQ(curve.keys()[0].value, 4.0f);
    EXPECT_EQ(curve.Evaluate(5), 2.0f);
    // Halfway between 4 and 2 is 3 only if the omitted tangents count as flat.
    EXPECT_NEAR(curve.Evaluate(0.5f), 3.0f, 1e-6f);
}

} // namespace
