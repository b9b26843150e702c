/*
 * Turns a source's box into corner points for building a mesh, and into a flat rectangle for
 * measuring distances on the ground. LocalBox picks the box, Corners carries its corners through a
 * matrix, and WorldCorners and CornersIn differ only in the matrix they pass. Footprint reads its
 * rectangle off the world corners and depends on their bit order. Nothing is cached, so a call
 * sees the object as it stands.
 */
#include "platform/nav/NavMeshSource.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshWalkable.h"
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

namespace platform {

void NavMeshSource::CheckData(DataIssues& issues) const {
    if (useCollider && !GetGameObject().GetComponent<BoxCollider>())
        issues.Error("useCollider", "the object has no BoxCollider; give the box as size and center instead");
    // The component's own size is ignored while the collider is used, so it is checked only
    // without it.
    if (!useCollider && (size.x <= 0 || size.y <= 0 || size.z <= 0))
        issues.Error("size", "every edge of the box must be longer than 0");
}

void NavMeshSource::LocalBox(Vec3& boxCenter, Vec3& halfSize) const {
    const BoxCollider* collider = useCollider ? GetGameObject().GetComponent<BoxCollider>() : nullptr;
    boxCenter = collider ? collider->center : center;
    halfSize = (collider ? collider->size : size) * 0.5f;
}

void NavMeshSource::Corners(const Mat4& toSpace, Vec3 (&corners)[8]) const {
    Vec3 boxCenter, halfSize;
    LocalBox(boxCenter, halfSize);
    for (int i = 0; i < 8; ++i) {
        // Corner 5 is binary 101, so its signs are (+1, -1, +1).
        const Vec3 sign{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f};
        corners[i] = Vec3{toSpace * Vec4{boxCenter + sign * halfSize, 1}};
    }
}

void NavMeshSource::WorldCorners(Vec3 (&corners)[8]) const { Corners(GetTransform().LocalToWorldMatrix(), corners); }

void NavMeshSource::CornersIn(const Transform& ancestor, Vec3 (&corners)[8]) const {
    Mat4 toAncestor{1};
    // Each parent's matrix goes on the left, so a point passes through the object's own matrix
    // first. The ancestor's matrix is left out, which keeps the result in its space.
    for (const Transform* node = &GetTransform(); node && node != &ancestor; node = node->Parent())
        toAncestor = node->LocalMatrix() * toAncestor;
    Corners(toAncestor, corners);
}

NavFootprint NavMeshSource::Footprint() const {
    Vec3 corners[8];
    WorldCorners(corners);
    const auto flat = [](Vec3 v) { return Vec2{v.x, v.z}; };
    const Vec2 low = flat(corners[0]);
    // Corners 0 and 7 are opposite, while 1 and 4 differ from 0 along x and z alone. Unturned, a 4
    // by 2 box at the origin has them at (-2, -1), (2, 1), (2, -1) and (-2, 1): centre (0, 0),
    // half axes (2, 0) and (0, 1).
    return {(low + flat(corners[7])) * 0.5f, (flat(corners[1]) - low) * 0.5f, (flat(corners[4]) - low) * 0.5f};
}

namespace {

// The point along the footprint's two axes, and the half lengths there.
void Local(const NavFootprint& footprint, Vec3 point, Vec2& local, Vec2& half) {
    const Vec2 offset = Vec2{point.x, point.z} - footprint.center;
    half = {glm::length(footprint.halfAxisX), glm::length(footprint.halfAxisZ)};
    // A flat box edge has a half axis of length 0; the test avoids dividing by it.
    local = {half.x > 0 ? glm::dot(offset, footprint.halfAxisX) / half.x : 0,
             half.y > 0 ? glm::dot(offset, footprint.halfAxisZ) / half.y : 0};
}

}  // namespace

float NavFootprint::DistanceOutside(Vec3 point) const {
    Vec2 local, half;
    Local(*this, point, local, half);
    // With half lengths (2, 1), a point at (5, 0.5) exceeds them by (3, -0.5). Clamping to (3, 0)
    // keeps the negative part out of the length, which is 3.
    return glm::length(glm::max(glm::abs(local) - half, Vec2{0}));
}

float NavFootprint::DepthInside(Vec3 point) const {
    Vec2 local, half;
    Local(*this, point, local, half);
    const Vec2 inside = half - glm::abs(local);
    // The nearest edge decides: at (1.5, 0) in half lengths (2, 1) the margins are 0.5 and 1, so
    // the depth is 0.5.
    return std::max(0.0f, std::min(inside.x, inside.y));
}

REGISTER_COMPONENT(NavMeshWalkable);
REGISTER_COMPONENT(NavMeshObstacle);

}  // namespace platform
