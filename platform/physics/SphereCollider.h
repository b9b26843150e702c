// SphereCollider: a ball around the collider's centre. Its radius grows with the largest axis of
// its object's scale, so an unevenly scaled object keeps a ball that covers it.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;  // setting

    SphereCollider() : Collider(ColliderShape::Sphere) {}

    template <class V>
    static void Fields(V& v, SphereCollider& c) {
        ColliderFields(v, c);
        v("radius", c.radius);
    }
    void CheckData(DataIssues& issues) const;

    ScaledShape Scaled(Vec3 lossyScale) const;
};

}  // namespace platform
