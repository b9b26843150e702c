/*
 * Ties a body to its scene's physics world while it is enabled. While registered, its velocity is
 * read from the world; otherwise the component's own copy answers. A move target is just stored
 * here until the world picks it up.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

RigidBody::~RigidBody() {
    if (world_) world_->Remove(*this);
}

void RigidBody::OnEnable() { GetScene().Service<PhysicsWorld>().Add(*this); }

void RigidBody::OnDisable() {
    if (world_) world_->Remove(*this);
}

Vec3 RigidBody::Velocity() const { return world_ ? world_->Velocity(*this) : velocity_; }

void RigidBody::SetVelocity(Vec3 velocity) {
    velocity_ = velocity;
    if (world_) world_->SetVelocity(*this, velocity);
}

void RigidBody::MovePosition(Vec3 position) {
    moveTarget_ = position;
    hasMoveTarget_ = true;
}

void RigidBody::CheckData(DataIssues& issues) const {
    // Negated so that a NaN mass is reported too.
    if (!(mass > 0)) issues.Error("mass", "must be greater than 0");
}

REGISTER_COMPONENT(RigidBody);

}  // namespace platform
