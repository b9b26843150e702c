// Vectors, rotations and colours of the engine: thin aliases of glm types plus the Euler-angle
// convention of the game (degrees, applied z first, then x, then y; read back each in 0..360).
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct ColorRGBA {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const ColorRGBA&, const ColorRGBA&) = default;
};

inline const Quat IDENTITY_ROTATION{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees: z first, then x, then y (yaw last).
Quat QuatFromEuler(Vec3 degrees);
// The inverse of QuatFromEuler, each angle in 0..360.
Vec3 EulerFromQuat(const Quat& rotation);
// Wraps an angle in degrees into 0..360.
float WrapDegrees(float degrees);
// A vector of a plane turned counter-clockwise (x toward y) by an angle in radians.
inline Vec2 Turn(Vec2 v, float radians) {
    const float c = glm::cos(radians);
    const float s = glm::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}
// Truncated toward zero; values past the int32 range stop at its ends, NaN gives 0 (a plain
// cast of either would be undefined).
std::int32_t TruncateSaturating(double value);

}  // namespace platform
