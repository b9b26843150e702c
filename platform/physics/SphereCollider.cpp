/*
 * Turns the radius and centre settings into a ball scaled with the object.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace platform {

ScaledShape SphereCollider::Scaled(Vec3 lossyScale) const {
    const Vec3 scale = glm::abs(lossyScale);
    const float largest = std::max({scale.x, scale.y, scale.z});
    // Radius 0.5 at scale (1, -3, 2) gives 1.5; the minimum keeps a zero radius or scale from
    // giving an empty ball.
    const float scaledRadius = std::max(std::abs(radius) * largest, MINIMUM_SHAPE_EXTENT);
    // The centre takes the signed scale, axis by axis, so that a mirrored object mirrors the
    // offset.
    return {ColliderShape::Sphere, {scaledRadius, 0, 0}, center * lossyScale};
}

void SphereCollider::CheckData(DataIssues& issues) const {
    Collider::CheckData(issues);
    if (radius < 0) issues.Error("radius", "must not be negative");
}

REGISTER_COMPONENT(SphereCollider);

}  // namespace platform
