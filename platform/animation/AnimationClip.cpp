#include "platform/animation/AnimationClip.h"

#include "platform/core/Transform.h"

#include <cmath>
#include <numbers>

namespace platform {

Vec3 SineTrack::OffsetAt(double seconds) const {
    // The cycle is reduced in double precision, so a clip that has run for hours swings as
    // smoothly as one that has just begun.
    const double cycles = static_cast<double>(frequency) * seconds + static_cast<double>(phase);
    const double turn = cycles - std::floor(cycles);
    return offset + amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * turn));
}

void SineTrack::ApplyTo(Transform& part, double seconds) const {
    const Vec3 value = OffsetAt(seconds);
    if (property == AnimatedProperty::Rotation)
        part.SetLocalRotation(part.LocalRotation() * QuatFromEuler(value));
    else
        part.SetLocalPosition(part.LocalPosition() + value);
}

}  // namespace platform
