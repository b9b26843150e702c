/*
 * Once a frame, after other components have updated, this works out which patch of ground the
 * camera shows and slides the rig so the patch fits the level. GroundPoint projects five screen
 * points onto the plane y = 0, and their extent is compared per axis with the level's rectangle
 * widened by the margins. Shift turns each comparison into a signed correction, and both are added
 * to the rig's position together. In the Vec2 ground points, y holds the world z.
 */
#include "presentation/CameraBoundsController.h"

#include "game/LevelController.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <array>

namespace game {

using platform::Vec2;
using platform::Vec3;

void CameraBoundsController::CheckData(platform::DataIssues& issues) const {
    if (!targetCamera) issues.Error("targetCamera", "no camera given");
    if (!(margin >= 0)) issues.Error("margin", "must be 0 or more");
    if (!(farMargin >= 0)) issues.Error("farMargin", "must be 0 or more");
}

std::optional<GroundRect> CameraBoundsController::CurrentLevelRect() {
    const LevelController* controller = LevelController::Instance();
    const Level* level = controller ? controller->CurrentLevel() : nullptr;
    const auto* bounds = level ? level->GetComponent<LevelBounds>() : nullptr;
    if (!bounds) return std::nullopt;
    return bounds->WorldRect();
}

std::optional<Vec2> CameraBoundsController::GroundPoint(const platform::Camera& camera, Vec2 screen) {
    const platform::Ray ray = camera.ScreenPointToRay(screen);
    // A ray that is level or points upward never reaches the ground ahead, and dividing by a slope
    // close to 0 would give a huge distance.
    if (ray.direction.y >= -1e-4f) return std::nullopt;
    // Solves origin.y + t * direction.y = 0 for t: from a height of 10 with a slope of -0.5, t is
    // 20.
    const Vec3 point = ray.GetPoint(-ray.origin.y / ray.direction.y);
    return Vec2{point.x, point.z};
}

namespace {

// The shift along one axis that brings [low, high] inside [min, max]; centred when it is wider.
float Shift(float low, float high, float min, float max) {
    // Must come before the edge tests, since a span that is too wide cannot satisfy both. For [0,
    // 10] in [2, 6] the shift is -1, giving [-1, 9] around the shared centre 4.
    if (high - low > max - min) return (min + max - low - high) * 0.5f;
    if (low < min) return min - low;
    if (high > max) return max - high;
    return 0;
}

}  // namespace

void CameraBoundsController::LateUpdate() {
    const platform::Camera* camera = targetCamera.Get();
    const auto rect = CurrentLevelRect();
    if (!camera || !rect) return;
    const auto width = static_cast<float>(camera->PixelWidth());
    const auto height = static_cast<float>(camera->PixelHeight());
    // Screen points are counted from the top left.
    const std::array<std::optional<Vec2>, 4> sides{GroundPoint(*camera, {0, height}),
                                                   GroundPoint(*camera, {width, height}),
                                                   GroundPoint(*camera, {0, height * 0.5f}),
                                                   GroundPoint(*camera, {width, height * 0.5f})};
    const auto far = GroundPoint(*camera, {width * 0.5f, 0});
    if (!far || !std::all_of(sides.begin(), sides.end(), [](const auto& point) { return point.has_value(); }))
        return;
    float left = sides[0]->x, right = sides[0]->x;
    for (const auto& point : sides) {
        left = std::min(left, point->x);
        right = std::max(right, point->x);
    }
    // Only the bottom corners, the first two entries, set the near edge; the mid-height points
    // count for the width alone.
    const float near = std::min(sides[0]->y, sides[1]->y);
    const Vec2 min = rect->min - Vec2{margin};
    const Vec2 max = rect->max + Vec2{margin, farMargin};
    const float shiftX = Shift(left, right, min.x, max.x);
    const float shiftZ = Shift(near, far->y, min.y, max.y);
    // Shift returns exactly 0 for a span that fits, so the comparison needs no tolerance and a
    // fitting view leaves the transform untouched.
    if (shiftX == 0 && shiftZ == 0) return;
    platform::Transform& rig = GetTransform();
    rig.SetPosition(rig.Position() + Vec3{shiftX, 0, shiftZ});
}

REGISTER_COMPONENT(CameraBoundsController);

}  // namespace game
