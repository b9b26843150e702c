// RigidBody: makes its object move under physics. A dynamic body (not kinematic) is moved by
// its velocity, gravity and contacts, and is stopped by solid colliders in its way; the world
// writes its pose to the transform after every physics step. A kinematic body goes where its
// transform or MovePosition puts it, pushes dynamic bodies aside and is stopped by nothing.
// The solid colliders on the same object make its shape.
//
// Settings are read at every physics step, so they may be changed at any time.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Math.h"
#include "platform/core/SlotMap.h"

namespace platform {

class PhysicsWorld;

class RigidBody final : public Component {
public:
    float mass = 1.0f;            // setting, in kilograms; used by dynamic bodies
    bool isKinematic = false;     // setting
    bool useGravity = true;       // setting; kinematic bodies ignore gravity anyway
    bool freezeRotation = false;  // setting: contacts do not turn a dynamic body

    template <class V>
    static void Fields(V& v, RigidBody& c) {
        v("mass", c.mass);
        v("isKinematic", c.isKinematic);
        v("useGravity", c.useGravity);
        v("freezeRotation", c.freezeRotation);
    }
    void CheckData(DataIssues& issues) const;

    // World-space velocity in units per second.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);

    // Moves the body to a world position in the next physics step. A kinematic body is put
    // there. A dynamic body travels there within the step at the velocity that takes it there,
    // so that walls on the way stop it; its own velocity is what it was before afterwards. The
    // last call before the step counts; setting the transform instead is a jump that ignores
    // walls.
    void MovePosition(Vec3 position);

    ~RigidBody() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;  // while registered
    SlotHandle record_;              // the world's record of it; empty while not registered
    Vec3 velocity_{0};               // kept while not registered
    Vec3 moveTarget_{0};
    bool hasMoveTarget_ = false;
};

}  // namespace platform
