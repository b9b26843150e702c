/*
 * Walks a game object over a navigation mesh by mirroring an agent in a surface's crowd. Enabling
 * registers the component with NavigationWorld and tries to place it; placing stores the surface
 * and the crowd index that the other calls go through. The crowd works in the surface's space, so
 * positions and targets are converted on the way in and back to world space on the way out. Follow
 * then copies the crowd's result onto the transform.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavigationWorld.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Slower than this (units a second) an agent keeps the way it faces.
constexpr float TURN_MINIMUM_SPEED = 0.05f;

// The search starts at the object itself, so the nearest surface up the hierarchy wins.
NavMeshSurface* SurfaceAbove(Transform& transform) {
    for (Transform* node = &transform; node; node = node->Parent())
        if (auto* surface = node->GetGameObject().GetComponent<NavMeshSurface>()) return surface;
    return nullptr;
}

}  // namespace

void NavMeshAgent::CheckData(DataIssues& issues) const {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // reported too.
    if (!(params.speed >= 0)) issues.Error("speed", "must be 0 or more");
    if (!(angularSpeed >= 0)) issues.Error("angularSpeed", "must be 0 or more");
    if (!(params.acceleration >= 0)) issues.Error("acceleration", "must be 0 or more");
    if (!(params.radius >= 0)) issues.Error("radius", "must be 0 or more");
    if (!(params.height > 0)) issues.Error("height", "must be greater than 0");
}

void NavMeshAgent::OnEnable() {
    GetScene().Service<NavigationWorld>().Add(*this);
    Place();
}

void NavMeshAgent::OnDisable() {
    Leave();
    GetScene().Service<NavigationWorld>().Remove(*this);
}

// Expects an agent that is not placed: a second call would overwrite crowdIndex_ and leave the old
// slot taken.
bool NavMeshAgent::Place() {
    NavMeshSurface* surface = SurfaceAbove(GetTransform());
    NavCrowd* crowd = surface ? surface->Crowd() : nullptr;
    if (!crowd) return false;
    crowdIndex_ = crowd->Add(surface->ToSurface(GetTransform().Position()), params);
    if (crowdIndex_ < 0) return false;
    surface_ = surface;
    // A destination it had before it left the mesh counts again.
    if (hasDestination_) hasDestination_ = Head(*surface, destination_);
    return true;
}

void NavMeshAgent::Leave() {
    // Must come before the index is reset, since PlacedSurface returns null for a negative one.
    // The crowd reuses freed slots, so a kept index could come to mean another agent.
    if (NavMeshSurface* surface = PlacedSurface()) surface->Crowd()->Remove(crowdIndex_);
    crowdIndex_ = -1;
    surface_ = {};
}

void NavMeshAgent::SetSpeed(float speed) {
    // Kept even while off the mesh, as Place hands params to the crowd.
    params.speed = speed;
    if (NavMeshSurface* surface = PlacedSurface()) surface->Crowd()->SetParams(crowdIndex_, params);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    const NavMeshSurface* surface = PlacedSurface();
    if (!surface || !Head(*surface, target)) return false;
    hasDestination_ = true;
    return true;
}

bool NavMeshAgent::Head(const NavMeshSurface& surface, Vec3 target) {
    Vec3 onMesh{0};
    if (!surface.Crowd()->SetTarget(crowdIndex_, surface.ToSurface(target), onMesh)) return false;
    // Holds the point on the mesh, not the one asked for; a failed request leaves the earlier
    // destination.
    destination_ = surface.ToWorld(onMesh);
    return true;
}

const NavMeshSurface* NavMeshAgent::Surface() const { return surface_.Get(); }

NavMeshSurface* NavMeshAgent::PlacedSurface() const { return crowdIndex_ >= 0 ? surface_.Get() : nullptr; }

Vec3 NavMeshAgent::Destination() const {
    return hasDestination_ && IsOnNavMesh() ? destination_ : GetTransform().Position();
}

Vec3 NavMeshAgent::Velocity() const {
    const NavMeshSurface* surface = PlacedSurface();
    return surface ? surface->DirectionToWorld(surface->Crowd()->Velocity(crowdIndex_)) : Vec3{0};
}

void NavMeshAgent::NextCorners(std::vector<Vec3>& corners) const {
    corners.clear();
    const NavMeshSurface* surface = PlacedSurface();
    if (!surface) return;
    surface->Crowd()->NextCorners(crowdIndex_, corners);
    for (Vec3& corner : corners) corner = surface->ToWorld(corner);
}

// Needs a placed agent: the surface is used unchecked.
void NavMeshAgent::Follow(float deltaTime) {
    const NavMeshSurface& surface = *surface_;
    const NavCrowd& crowd = *surface.Crowd();
    Transform& transform = GetTransform();
    transform.SetPosition(surface.ToWorld(crowd.Position(crowdIndex_)));
    const Vec3 velocity = surface.DirectionToWorld(crowd.Velocity(crowdIndex_));
    if (velocity.x * velocity.x + velocity.z * velocity.z < TURN_MINIMUM_SPEED * TURN_MINIMUM_SPEED) return;
    // Yaw toward the velocity, by the shorter way round, no farther than the turning speed allows.
    const Vec3 forward = transform.Forward();
    const float facing = glm::degrees(std::atan2(forward.x, forward.z));
    const float wanted = glm::degrees(std::atan2(velocity.x, velocity.z));
    // Facing 170 and wanting -170 differ by -340, which becomes 20. At 120 degrees a second over
    // 0.1 seconds, the turn is cut to 12.
    const float difference = std::remainder(wanted - facing, 360.0f);
    const float limit = angularSpeed * deltaTime;
    const float turn = std::clamp(difference, -limit, limit);
    transform.SetRotation(glm::angleAxis(glm::radians(turn), Vec3{0, 1, 0}) * transform.Rotation());
}

REGISTER_COMPONENT(NavMeshAgent);

}  // namespace platform
