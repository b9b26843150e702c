/*
 * Checks an image's data against the known sprites and the fill ranges, and answers point by point
 * which part of the rectangle the fill covers.
 */
#include "platform/ui/Image.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderAssets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform {

void Image::CheckData(DataIssues& issues) const {
    if (!FindSprite(sprite)) issues.Error("sprite", UnknownNameMessage("sprite", sprite, SPRITE_NAMES));
    // Negating the whole range test reports NaN too, since it fails both comparisons.
    if (!(fillAmount_ >= 0 && fillAmount_ <= 1)) issues.Error("fillAmount", "expected a value from 0 to 1");
    const std::int32_t origins = fillMethod == FillMethod::Radial360 ? 4 : 2;
    if (fillOrigin < 0 || fillOrigin >= origins)
        issues.Error("fillOrigin", "expected 0 to " + std::to_string(origins - 1) + " for this fill method");
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

bool Image::IsFilledAt(Vec2 uv) const {
    switch (fillMethod) {
        case FillMethod::None:
            return true;
        case FillMethod::Horizontal:
            return (fillOrigin == 1 ? 1 - uv.x : uv.x) <= fillAmount_;
        case FillMethod::Vertical:
            return (fillOrigin == 1 ? 1 - uv.y : uv.y) <= fillAmount_;
        case FillMethod::Radial360: {
            if (fillAmount_ >= 1) return true;
            // Without this, a point exactly in the origin's direction has turn 0 and would still
            // pass the last test at amount 0.
            if (fillAmount_ <= 0) return false;
            // The angle from the origin's direction, counter-clockwise, as a fraction of a turn.
            constexpr float TURN = 2 * std::numbers::pi_v<float>;
            const float originAngle =
                std::array{-0.25f, 0.0f, 0.25f, 0.5f}[static_cast<std::size_t>(std::clamp(fillOrigin, 0, 3))] * TURN;
            const float pointAngle = std::atan2(uv.y - 0.5f, uv.x - 0.5f);
            float turn = (pointAngle - originAngle) / TURN;
            if (fillClockwise) turn = -turn;
            // Wraps negative turns into 0..1. With origin 0 (down) and clockwise fill, the left
            // edge's middle (0, 0.5) lies at 0.5 turn: 0.5 + 0.25 = 0.75, negated -0.75, wrapped
            // 0.25, so it is drawn from about a quarter fill on.
            turn -= std::floor(turn);
            return turn <= fillAmount_;
        }
    }
    return true;
}

REGISTER_COMPONENT(Image);

}  // namespace platform
