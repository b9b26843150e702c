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

NavMeshSurface* SurfaceAbove(Transform& transform) {
    for (Transform* node = &transform; node; node = node->Parent())
        if (auto* surface = node->GetGameObject().GetComponent<NavMeshSurface>()) return surface;
    return nullptr;
}

}  // namespace

void NavMeshAgent::CheckData(DataIssues& issues) const {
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

bool NavMeshAgent::Place() {
    NavMeshSurface* surface = SurfaceAbove(GetTransform());
    NavCrowd* crowd = surface ? surface->Crowd() : nullptr;
    if (!crowd) return false;
    crowdIndex_ = crowd->Add(surface->ToSurface(GetTransform().Position()), params);
    if (crowdIndex_ < 0) return false;
    surface_ = surface;
    // A destination it had before it left the mesh counts again.
    if (hasDestination_) hasDestination_ = Head(destination_);
    return true;
}

void NavMeshAgent::Leave() {
    if (crowdIndex_ >= 0 && surface_ && surface_->Crowd()) surface_->Crowd()->Remove(crowdIndex_);
    crowdIndex_ = -1;
    surface_ = {};
}

void NavMeshAgent::SetSpeed(float speed) {
    params.speed = speed;
    if (IsOnNavMesh()) surface_->Crowd()->SetParams(crowdIndex_, params);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!IsOnNavMesh() || !surface_ || !Head(target)) return false;
    hasDestination_ = true;
    return true;
}

bool NavMeshAgent::Head(Vec3 target) {
    Vec3 onMesh{0};
    if (!surface_->Crowd()->SetTarget(crowdIndex_, surface_->ToSurface(target), onMesh)) return false;
    destination_ = surface_->ToWorld(onMesh);
    return true;
}

const NavMeshSurface* NavMeshAgent::Surface() const { return surface_.Get(); }

Vec3 NavMeshAgent::Destination() const {
    return hasDestination_ && IsOnNavMesh() ? destination_ : GetTransform().Position();
}

Vec3 NavMeshAgent::Velocity() const {
    return IsOnNavMesh() && surface_ ? surface_->DirectionToWorld(surface_->Crowd()->Velocity(crowdIndex_)) : Vec3{0};
}

void NavMeshAgent::NextCorners(std::vector<Vec3>& corners) const {
    corners.clear();
    if (!IsOnNavMesh() || !surface_) return;
    surface_->Crowd()->NextCorners(crowdIndex_, corners);
    for (Vec3& corner : corners) corner = surface_->ToWorld(corner);
}

void NavMeshAgent::Follow(float deltaTime) {
    const NavCrowd& crowd = *surface_->Crowd();
    Transform& transform = GetTransform();
    transform.SetPosition(surface_->ToWorld(crowd.Position(crowdIndex_)));
    const Vec3 velocity = surface_->DirectionToWorld(crowd.Velocity(crowdIndex_));
    if (velocity.x * velocity.x + velocity.z * velocity.z < TURN_MINIMUM_SPEED * TURN_MINIMUM_SPEED) return;
    // Yaw toward the velocity, by the shorter way round, no farther than the turning speed allows.
    const Vec3 forward = transform.Forward();
    const float facing = glm::degrees(std::atan2(forward.x, forward.z));
    const float wanted = glm::degrees(std::atan2(velocity.x, velocity.z));
    const float difference = std::remainder(wanted - facing, 360.0f);
    const float limit = angularSpeed * deltaTime;
    const float turn = std::clamp(difference, -limit, limit);
    transform.SetRotation(glm::angleAxis(glm::radians(turn), Vec3{0, 1, 0}) * transform.Rotation());
}

REGISTER_COMPONENT(NavMeshAgent);

}  // namespace platform
