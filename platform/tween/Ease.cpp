/*
 * Turns a tween's time progress into eased progress with closed formulas, keeping no state between
 * calls. EvaluateEase settles both ends before its switch, so the formulas only see values of t
 * strictly between 0 and 1. The back curves leave the 0..1 range on the way, so callers must cope
 * with results below 0 and above 1.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float HALF_PI = std::numbers::pi_v<float> / 2;
constexpr float PI = std::numbers::pi_v<float>;
// The usual overshoot of the back curves: about 10 % past the end.
constexpr float BACK = 1.70158f;
constexpr float BACK_IN_OUT = BACK * 1.525f;

float Cube(float x) { return x * x * x; }

}  // namespace

// A NaN t fails the `t > 0` test and gives 0, so it does not spread into the animated value.
float EvaluateEase(Ease ease, float t) {
    // Pinning the ends keeps them exact whatever rounding the formulas below do.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return Cube(t);
        case Ease::OutCubic:
            return 1.0f - Cube(1.0f - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * Cube(t) : 1.0f - 4.0f * Cube(1.0f - t);
        case Ease::InSine:
            return 1.0f - std::cos(t * HALF_PI);
        case Ease::OutSine:
            return std::sin(t * HALF_PI);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(t * PI));
        case Ease::InBack:
            return t * t * ((BACK + 1.0f) * t - BACK);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            // At t = 0.5, u is -0.5 and the result about 1.088: already past the end, before it
            // settles back to 1.
            return 1.0f + u * u * ((BACK + 1.0f) * u + BACK);
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * u * u * ((BACK_IN_OUT + 1.0f) * u - BACK_IN_OUT);
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((BACK_IN_OUT + 1.0f) * u + BACK_IN_OUT) + 2.0f);
        }
    }
    return t;
}

}  // namespace platform
