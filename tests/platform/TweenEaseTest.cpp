/*
 * Pins the easing curves to known values and to the rules they share: exact ends, clamped time and
 * no jump at the midpoint. The curve tests call EvaluateEase directly and need no engine. The last
 * test runs a real tween instead, tying the declared default ease to the one a tween applies when
 * none is set.
 */
#include "support/EngineTest.h"

#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"

#include <cmath>

using platform::Ease;
using platform::EvaluateEase;

namespace {

// expected may lie outside 0..1, since the back curves overshoot. An out curve mirrors its in
// curve as 1 - in(1 - t): InBack gives -0.0876975 at 0.5, so OutBack gives 1.0876975.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from the textbook curves, at points that tell the curves apart.
constexpr EaseCase EASE_CASES[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InOutBack, 0.75f, 1.0996818f},
};

TEST(TweenEaseTest, CurvesHaveTheirValuesAtChosenTimes) {
    for (const EaseCase& c : EASE_CASES)
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-6f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(TweenEaseTest, EveryCurveStartsAndEndsExactlyAndHasNoJumpAtItsMiddle) {
    // Relies on the enumerators running without gaps from 0 to InOutBack; a curve added after
    // InOutBack would not be covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBack); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f) << "ease " << i;
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f) << "ease " << i;
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f) << "ease " << i << ": time before the start is clamped";
        EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f) << "ease " << i << ": time past the end is clamped";
        // The in-out curves are joined from two halves at 0.5.
        EXPECT_NEAR(EvaluateEase(ease, 0.49999f), EvaluateEase(ease, 0.50001f), 1e-3f) << "ease " << i;
    }
}

class TweenDefaultEaseTest : public EngineTest {};

TEST_F(TweenDefaultEaseTest, TweensWithoutAnEaseUseQuadraticEaseOut) {
    static_assert(platform::DEFAULT_EASE == Ease::OutQuad);
    float value = 0;
    engine->Tweens().DoFloat([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    RunFrames(15);  // a quarter of the time
    // OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, where a linear tween would be at 0.25.
    EXPECT_NEAR(value, 0.4375f, 1e-5f);
}

}  // namespace
