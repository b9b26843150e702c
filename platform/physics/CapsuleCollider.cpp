/*
 * Gives a capsule's shape at its object's scale and checks its settings.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace platform {

ScaledShape CapsuleCollider::Scaled(Vec3 lossyScale) const {
    const Vec3 scale = glm::abs(lossyScale);
    const float scaledRadius = std::max(std::abs(radius) * std::max(scale.x, scale.z), MINIMUM_SHAPE_EXTENT);
    const float scaledHeight = std::abs(height) * scale.y;
    // The caps take one radius at each end: height 2 and radius 0.5 at scale 1 leave 0.5. A height
    // shorter than both caps clamps to 0, leaving a ball.
    const float straightHalf = std::max(0.5f * scaledHeight - scaledRadius, 0.0f);
    return {ColliderShape::Capsule, {scaledRadius, straightHalf, 0}, center * lossyScale};
}

void CapsuleCollider::CheckData(DataIssues& issues) const {
    Collider::CheckData(issues);
    if (radius < 0) issues.Error("radius", "must not be negative");
    if (height < 0) issues.Error("height", "must not be negative");
}

REGISTER_COMPONENT(CapsuleCollider);

}  // namespace platform
