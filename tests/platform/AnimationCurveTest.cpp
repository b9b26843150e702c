// Keyframed curves. Expected values are the cubic Hermite form worked by hand:
//   v(s) = h00 v0 + h10 d m0 + h01 v1 + h11 d m1, s = (t - t0) / d, d = t1 - t0,
//   h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2, h11 = s^3 - s^2.
#include "platform/core/AnimationCurve.h"

#include <gtest/gtest.h>

namespace {

using platform::AnimationCurve;
using platform::Keyframe;

TEST(AnimationCurveTest, InterpolatesBetweenKeysByHermite) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time, expected;
    };
    const Case cases[] = {
        // Flat tangents: smoothstep 3s^2 - 2s^3, 0.15625 at s = 0.25.
        {"flat", AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}), 0.25f, 0.15625f},
        {"unit tangents make a line", AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}), 0.3f, 0.3f},
        // d = 2, s = 0.5: 0.5 * 1 + 0.125 * 2 * 4 + 0.5 * 3 - 0.125 * 2 * -2 = 3.5; the tangents
        // are per unit of time, so they scale with the segment's length.
        {"tangents scale with the span", AnimationCurve({{2, 1, 0, 4}, {4, 3, -2, 0}}), 3.0f, 3.5f},
        // Only the out tangent of the left key and the in tangent of the right key count:
        // s = 0.5 of the second segment, d = 1: 0.5 * 2 + 0.125 * 6 + 0.5 * 0 - 0.125 * 0 = 1.75.
        {"each side uses its own tangent", AnimationCurve({{0, 0, 9, 9}, {1, 2, -5, 6}, {2, 0, 0, 9}}), 1.5f, 1.75f},
        {"at a key", AnimationCurve({{0, 0, 9, 9}, {1, 2, -5, 6}, {2, 0, 0, 9}}), 1.0f, 2.0f},
        {"before the first key", AnimationCurve({{1, 4, 3, 3}, {2, 8, 0, 0}}), -10.0f, 4.0f},
        {"after the last key", AnimationCurve({{1, 4, 3, 3}, {2, 8, 0, 0}}), 10.0f, 8.0f},
        {"one key holds everywhere", AnimationCurve({{5, 7, 1, 1}}), 0.0f, 7.0f},
        {"no keys", AnimationCurve(), 3.0f, 0.0f},
        // Keys of the same time make a step; the later key holds from that time on.
        {"step, left", AnimationCurve({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}}), 0.999f, 0.0f},
        {"step, at", AnimationCurve({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}}), 1.0f, 5.0f},
        {"linear helper", AnimationCurve::Linear(1, 10, 3, 20), 2.5f, 17.5f},
        {"ease helper", AnimationCurve::EaseInOut(0, 0, 2, 4), 0.5f, 0.625f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.curve.Evaluate(c.time), c.expected) << c.name;
}

TEST(AnimationCurveTest, SlopeAtAKeyFollowsItsTangents) {
    const AnimationCurve curve({{0, 0, 0, 0}, {1, 1, 3, -2}, {2, 0, 0, 0}});
    constexpr float H = 1e-3f;
    EXPECT_NEAR((curve.Evaluate(1) - curve.Evaluate(1 - H)) / H, 3.0f, 0.02f);
    EXPECT_NEAR((curve.Evaluate(1 + H) - curve.Evaluate(1)) / H, -2.0f, 0.02f);
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrder) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey({2, 20, 0, 0}), 0);
    EXPECT_EQ(curve.AddKey({0, 0, 0, 0}), 0);
    EXPECT_EQ(curve.AddKey({1, 10, 0, 0}), 1);
    EXPECT_EQ(curve.AddKey({1, 15, 0, 0}), 2);  // after the key of the same time
    ASSERT_EQ(curve.Length(), 4);
    EXPECT_EQ(curve.Evaluate(0.5f), 5.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 15.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 20.0f);
}

}  // namespace
