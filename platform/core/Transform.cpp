/*
 * Derives world poses from local ones, turns world-space requests back into local values, and
 * keeps the parent and child links. Setters write local values and mark the subtree stale; a later
 * read goes through World, which recomputes from the parent's pose. Re-parenting relies on both:
 * it reads the world pose under the old parent, relinks, then solves for new local values.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

// Scale acts on a point first, then rotation, then translation: with scale 2, no rotation and
// position (5, 0, 0), local (1, 0, 0) lands at (7, 0, 0).
Mat4 Transform::LocalMatrix() const {
    return glm::scale(glm::translate(Mat4{1}, localPosition_) * glm::mat4_cast(localRotation_), localScale_);
}

// The same arithmetic as climbing the parents on every read, so the values are the same to the bit.
void Transform::Refresh() const {
    if (parent_) {
        // A stale parent refreshes itself here first, so the recursion stops at the nearest fresh
        // ancestor or the root.
        const WorldPose& parent = parent_->World();
        world_.matrix = parent.matrix * LocalMatrix();
        world_.position = Vec3{parent.matrix * Vec4{localPosition_, 1}};
        world_.rotation = parent.rotation * localRotation_;
        world_.scale = parent.scale * localScale_;
    } else {
        world_ = {LocalMatrix(), localPosition_, localRotation_, localScale_};
    }
    stale_ = false;
}

void Transform::MarkBelow() {
    stale_ = true;
    for (Transform* child : children_) child->MarkStale();
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3{LocalToWorldMatrix() * Vec4{local, 1}}; }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3{glm::inverse(LocalToWorldMatrix()) * Vec4{world, 1}};
}

void Transform::SetPosition(Vec3 position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quat rotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

void Transform::LookAt(Vec3 target) {
    const Vec3 direction = target - Position();
    const float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    if (flat == 0.0f && direction.y == 0.0f) return;
    const float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    // Positive pitch tips +z downward, hence the negated y: a target straight above gives yaw 0
    // and pitch -90.
    const float pitch = glm::degrees(std::atan2(-direction.y, flat));
    SetRotation(QuatFromEuler({pitch, yaw, 0}));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf counts the transform itself, so this also refuses self-parenting.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Cannot parent '{0}' under its own descendant '{1}'", GetGameObject().Name(),
                   parent->GetGameObject().Name());
        return;
    }
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = LossyScale();

    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    MarkStale();

    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        // World scale 3 under a parent scale of 2 gives local 1.5; on an axis where the parent's
        // is 0, the world value becomes the local one.
        const Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3{1};
        for (int axis = 0; axis < 3; ++axis)
            localScale_[axis] = parentScale[axis] != 0.0f ? scale[axis] / parentScale[axis] : scale[axis];
        MarkStale();
    }
    GetGameObject().RefreshActivation();
}

Transform& Transform::Root() {
    Transform* node = this;
    while (node->parent_) node = node->parent_;
    return *node;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* node = this; node; node = node->parent_)
        if (node == &ancestor) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Relies on the parent listing this child: erasing at end() would be undefined.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
    MarkStale();
}

}  // namespace platform
