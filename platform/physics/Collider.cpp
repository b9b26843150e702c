/*
 * Enters a collider in the scene's PhysicsWorld while it is enabled and takes it out again when
 * disabled or freed. Leaving and asking for the attached body both go through world_, which is
 * null while unregistered and so is tested first.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

#include <fmt/format.h>

namespace platform {

// Freed without OnDisable only when the scene gives up on a teardown; nobody is told then.
Collider::~Collider() {
    if (world_) world_->Remove(*this, false);
}

void Collider::OnEnable() { GetScene().Service<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

RigidBody* Collider::AttachedRigidBody() const { return world_ ? world_->AttachedBody(*this) : nullptr; }

void Collider::CheckData(DataIssues& issues) const {
    const PhysicsWorld* world = GetScene().FindService<PhysicsWorld>();
    // An empty layer stands for layer 0 and needs no lookup; without a physics world there are no
    // names to check against.
    if (!world || layer.empty() || world->Layers().Find(layer) >= 0) return;
    std::string known;
    for (std::int32_t i = 0; i < world->Layers().Count(); ++i)
        known += (i == 0 ? "" : ", ") + world->Layers().Name(i);
    issues.Error("layer", fmt::format("no collision layer is named \"{0}\" (the layers: {1})", layer, known));
}

}  // namespace platform
