// Collider: the base of the shapes that take part in physics (BoxCollider, SphereCollider,
// CapsuleCollider). A collider follows its object's transform, scale included, every physics
// step. It is solid, or a trigger that only reports what overlaps it. A solid collider on the
// object of an enabled RigidBody is part of that body; any other collider is static until its
// object moves, and then follows it like a kinematic body. Its layer decides what it meets (the
// world's LayerMatrix) and which ray casts see it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Math.h"
#include "platform/core/SlotMap.h"

#include <cstdint>
#include <string>

namespace platform {

class PhysicsWorld;
class RigidBody;

enum class ColliderShape { Box, Sphere, Capsule };

// No shape is made thinner than this (a zero size or scale would break the contact maths).
inline constexpr float MINIMUM_SHAPE_EXTENT = 1e-4f;

// A collider's shape in world units at one scale of its object. Two equal values make the same
// shape, so the world rebuilds a shape only when this changes.
struct ScaledShape {
    ColliderShape kind = ColliderShape::Box;
    Vec3 extents{
        0};  // box: half extents; sphere: (radius, 0, 0); capsule: (radius, half length of its straight part, 0)
    Vec3 center{0};  // the shape's centre relative to the object's origin, scaled, not rotated
    friend bool operator==(const ScaledShape&, const ScaledShape&) = default;
};

class Collider : public Component {
public:
    bool isTrigger = false;  // setting: overlaps are reported, nothing is pushed
    std::string layer;       // setting: the name of its collision layer; empty for layer 0
    Vec3 center{0};          // setting: the shape's centre in the object's own space

    // The settings every collider shares, for the Fields lists of the shapes.
    template <class V>
    static void ColliderFields(V& v, Collider& c) {
        v("isTrigger", c.isTrigger);
        v("layer", c.layer);
        v("center", c.center);
    }
    // The layer must be one of the physics world's.
    void CheckData(DataIssues& issues) const;

    ColliderShape Shape() const { return shape_; }
    // The rigid body this collider moves with: its object's or the nearest ancestor's, as the
    // world last found it (when the collider was enabled or a body came or went). Null for a
    // static collider or one not in the world.
    RigidBody* AttachedRigidBody() const;

protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}
    ~Collider() override;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    ColliderShape shape_;
    PhysicsWorld* world_ = nullptr;  // while registered
    SlotHandle record_;              // the world's record of it; empty while not registered
};

}  // namespace platform
