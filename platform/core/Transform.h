// Transform: position, rotation and scale of a scene object, local to its parent, with the world
// values derived through the parents. Every GameObject has exactly one, as its first component.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstddef>
#include <vector>

namespace platform {

class Transform final : public Component {
public:
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position) { localPosition_ = position; }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat rotation) { localRotation_ = glm::normalize(rotation); }
    Vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation_ = QuatFromEuler(degrees); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale) { localScale_ = scale; }

    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Quat Rotation() const;
    void SetRotation(Quat rotation);
    Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
    // The world scale, ignoring any skew that rotated parents with uneven scale would bring.
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }
    Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }
    Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }

    // Its own position, rotation and scale as one matrix, in its parent's space.
    Mat4 LocalMatrix() const;
    Mat4 LocalToWorldMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Turns the forward axis (+z) toward a world point, keeping world up as up.
    void LookAt(Vec3 target);

    Transform* Parent() const { return parent_; }
    // With worldPositionStays the world position, rotation and scale are kept; otherwise the
    // local values are kept and the world values follow the new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const { return children_[index]; }
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class Scene;
    void DetachFromParent();

    Vec3 localPosition_{0};
    Quat localRotation_ = IDENTITY_ROTATION;
    Vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace platform
