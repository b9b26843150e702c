/*
 * Gives a box's shape at its object's scale and checks its settings.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/TypeRegistry.h"

#include <glm/common.hpp>

namespace platform {

ScaledShape BoxCollider::Scaled(Vec3 lossyScale) const {
    // A mirrored scale still gives positive extents: size 2 at scale -3 becomes 3. The centre
    // keeps the sign.
    const Vec3 halfExtents = glm::max(glm::abs(size * lossyScale) * 0.5f, Vec3{MINIMUM_SHAPE_EXTENT});
    return {ColliderShape::Box, halfExtents, center * lossyScale};
}

void BoxCollider::CheckData(DataIssues& issues) const {
    Collider::CheckData(issues);
    if (size.x < 0 || size.y < 0 || size.z < 0) issues.Error("size", "must not be negative");
}

REGISTER_COMPONENT(BoxCollider);

}  // namespace platform
