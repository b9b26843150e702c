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
    if (layer < 0 || layer >= LAYER_COUNT)
        issues.Error("layer", fmt::format("{0} is not a layer (0 to {1})", layer, LAYER_COUNT - 1));
}

}  // namespace platform
