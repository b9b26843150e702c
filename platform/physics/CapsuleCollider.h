// CapsuleCollider: a capsule standing along the object's y axis around the collider's centre.
// Its height (end to end, caps included) scales with the object's y scale, its radius with the
// larger of x and z; it is never shorter than a ball of its radius.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;  // setting
    float height = 2.0f;  // setting: end to end

    CapsuleCollider() : Collider(ColliderShape::Capsule) {}

    template <class V>
    static void Fields(V& v, CapsuleCollider& c) {
        ColliderFields(v, c);
        v("radius", c.radius);
        v("height", c.height);
    }
    void CheckData(DataIssues& issues) const;

    ScaledShape Scaled(Vec3 lossyScale) const;
};

}  // namespace platform
