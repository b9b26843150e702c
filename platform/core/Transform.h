// Transform: position, rotation and scale of a scene object, local to its parent, with the world
// values derived through the parents. Every GameObject has exactly one, as its first component.
//
// The world values are kept, not climbed for: a change to a transform's local values or parent
// marks it and everything below it stale, and the next read of a world value brings the stale
// ones up to date from the top down, each once. A read is then a load, however deep the object
// sits, and an object that stays where it is costs nothing to read again.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstddef>
#include <vector>

namespace platform {

class Transform final : public Component {
public:
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position) {
        localPosition_ = position;
        MarkStale();
    }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat rotation) {
        localRotation_ = glm::normalize(rotation);
        MarkStale();
    }
    Vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) {
        localRotation_ = QuatFromEuler(degrees);
        MarkStale();
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale) {
        localScale_ = scale;
        MarkStale();
    }

    Vec3 Position() const { return World().position; }
    void SetPosition(Vec3 position);
    Quat Rotation() const { return World().rotation; }
    void SetRotation(Quat rotation);
    Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
    // The world scale, ignoring any skew that rotated parents with uneven scale would bring.
    Vec3 LossyScale() const { return World().scale; }

    Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }
    Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }
    Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }

    // Its own position, rotation and scale as one matrix, in its parent's space.
    Mat4 LocalMatrix() const;
    Mat4 LocalToWorldMatrix() const { return World().matrix; }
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

    // The world values, as the parents' and the local values give them.
    struct WorldPose {
        Mat4 matrix{1};
        Vec3 position{0};
        Quat rotation = IDENTITY_ROTATION;
        Vec3 scale{1};
    };
    const WorldPose& World() const {
        if (stale_) Refresh();
        return world_;
    }
    void Refresh() const;
    // A stale transform's children are all stale already, so marking stops there.
    void MarkStale() {
        if (!stale_) MarkBelow();
    }
    void MarkBelow();

    Vec3 localPosition_{0};
    Quat localRotation_ = IDENTITY_ROTATION;
    Vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable WorldPose world_;
    mutable bool stale_ = true;
};

}  // namespace platform
