// Utilities: small static helpers of the framework: configuring an object inline (With, Apply),
// finding children in the scene graph, a pointer ray into the physics world, switching a rigid
// body between simulated and kinematic, a ranged random double, and TODO for calls not written
// yet.
#pragma once

#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
class RigidBody;
class Transform;
}  // namespace platform

namespace D_Framework {

// Raised by Utilities::TODO: the call leads to code that is not written yet.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Utilities {
public:
    Utilities() = delete;

    // Calls action(obj): configures an object right after fetching it.
    template <class T, std::invocable<T&> Action>
    static void With(T&& obj, Action&& action) {
        std::invoke(std::forward<Action>(action), obj);
    }

    // Calls action(obj) and hands obj back: the same object for an lvalue, the moved value for
    // a temporary.
    template <class T, std::invocable<T&> Action>
    static T Apply(T&& obj, Action&& action) {
        std::invoke(std::forward<Action>(action), obj);
        return std::forward<T>(obj);
    }

    // The first descendant of parent named childName (exact, case-sensitive), depth first in
    // child order: a match deep under the first child beats a direct second child. The parent
    // itself is not compared. Null when none matches.
    static platform::Transform* RecursiveFindChild(platform::Transform& parent, std::string_view childName);

    // The direct children of parent, in order; valid while the hierarchy does not change.
    static std::vector<platform::Transform*> GetChildren(const platform::Transform& parent);

    // Casts the ray from the main camera through the pointer's screen position, of unlimited
    // length, against the colliders on the layers of targetMask (triggers left out, as ray casts
    // do by default), and calls rayAction with the first hit. No main camera or no hit: no call.
    static void CastRayAtMousePosition(const std::function<void(const platform::RaycastHit&)>& rayAction,
                                       platform::LayerMask targetMask);

    // The body is simulated again: not kinematic, and pulled by gravity.
    static void EnableForces(platform::RigidBody& rb);
    // The body follows only its transform: kinematic, and gravity left out.
    static void DisableForces(platform::RigidBody& rb);

    // (maxValue - minValue) * u + minValue, with u uniform in [0, 1) from the generator: a value
    // in [minValue, maxValue), or in (maxValue, minValue] when the bounds come the other way round.
    template <std::uniform_random_bit_generator Generator>
    static double NextDouble(Generator& rng, double minValue, double maxValue) {
        double u = std::generate_canonical<double, std::numeric_limits<double>::digits>(rng);
        // The canonical draw may round up to exactly 1 for a generator at its very top.
        if (u >= 1.0) u = std::nextafter(1.0, 0.0);
        const double value = (maxValue - minValue) * u + minValue;
        // With u an ulp below 1 the sum can still round onto maxValue, which the range leaves out.
        return value == maxValue && minValue != maxValue ? std::nextafter(maxValue, minValue) : value;
    }

    // Always raise NotImplementedError.
    [[noreturn]] static void TODO();
    [[noreturn]] static void TODO(const std::string& message);
};

}  // namespace D_Framework
