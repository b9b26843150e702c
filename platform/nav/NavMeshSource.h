// NavMeshSource: a box that a navigation mesh is built from, either ground to walk on
// (NavMeshWalkable) or an obstacle to walk around (NavMeshObstacle). By default the box is the
// object's BoxCollider, so a fence's mesh and its physics agree; an object without one (a prop
// that nothing collides with) gives its own box instead.
//
// Sources count for the NavMeshSurface above them in the hierarchy, as they stand when that
// surface builds its mesh.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace platform {

// A box's footprint on the ground (x-z) as a rectangle: its centre and its two half axes, in world
// units. A box turned about y only (every box of the game) covers exactly this.
struct NavFootprint {
    Vec2 center{0}, halfAxisX{0}, halfAxisZ{0};

    // How far the point lies outside the rectangle, and how far inside it (0 when outside), the
    // height left aside.
    float DistanceOutside(Vec3 point) const;
    float DepthInside(Vec3 point) const;
};

class NavMeshSource : public Component {
public:
    bool useCollider = true;  // setting: the box of the object's BoxCollider
    Vec3 size{1};             // setting, without the collider: edge lengths in the object's own space
    Vec3 center{0};           // setting, without the collider: the box's centre in the object's own space

    template <class V>
    static void SourceFields(V& v, NavMeshSource& c) {
        v("useCollider", c.useCollider);
        v("size", c.size);
        v("center", c.center);
    }
    void CheckData(DataIssues& issues) const;

    // The box's corners in world space, as the object stands now: bit 0 of the index picks +x,
    // bit 1 +y, bit 2 +z of the box's own space (NavMeshGeometry::AddBox takes them so).
    void WorldCorners(Vec3 (&corners)[8]) const;
    // The same in the space of an ancestor of its object, taken from the objects between the two
    // alone: the same for every copy of a hierarchy, wherever the copy stands.
    void CornersIn(const Transform& ancestor, Vec3 (&corners)[8]) const;
    NavFootprint Footprint() const;

protected:
    NavMeshSource() = default;

private:
    // The box in the object's own space.
    void LocalBox(Vec3& boxCenter, Vec3& halfSize) const;
    void Corners(const Mat4& toSpace, Vec3 (&corners)[8]) const;
};

}  // namespace platform
