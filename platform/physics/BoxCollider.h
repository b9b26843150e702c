// BoxCollider: a box of the given size around the collider's centre, scaled with its object.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider final : public Collider {
public:
    Vec3 size{1};  // setting: edge lengths in the object's own space

    BoxCollider() : Collider(ColliderShape::Box) {}

    template <class V>
    static void Fields(V& v, BoxCollider& c) {
        ColliderFields(v, c);
        v("size", c.size);
    }
    void CheckData(DataIssues& issues) const;

    ScaledShape Scaled(Vec3 lossyScale) const;
};

}  // namespace platform
