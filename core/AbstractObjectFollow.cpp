/*
 * Each late update moves the object to its target and then, if asked, turns it; with no target it
 * keeps its position and rotation.
 */
#include "core/AbstractObjectFollow.h"

namespace D_Framework {

void AbstractObjectFollow::LateUpdate() {
    const platform::Transform* target = Target();
    if (!target) return;
    SnapToPosition(*target);
    if (!followRotation) return;

    platform::Transform& transform = GetTransform();
    // Read before the switch writes the rotation, so these are the angles from before this step's
    // turn.
    transformRotationEuler = transform.EulerAngles();
    targetRotationEuler = target->EulerAngles();
    switch (followRotationMode) {
        case FollowRotationMode::XYZ:
            transform.SetRotation(target->Rotation());
            break;
        case FollowRotationMode::Y:
            // Own angles (10, 20, 5) and target angles (40, 90, 0) give (10, 90, 5).
            transform.SetEulerAngles({transformRotationEuler.x, targetRotationEuler.y, transformRotationEuler.z});
            break;
    }
}

void AbstractObjectFollow::SnapToPosition(const platform::Transform& target) {
    GetTransform().SetPosition(target.Position() + offset);
}

}  // namespace D_Framework
