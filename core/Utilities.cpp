/*
 * Stateless helpers: each call works on its arguments or on what it looks up at that moment. The
 * child search recurses through the transform hierarchy, the pointer ray goes from the main camera
 * to the input and physics services of that camera's scene, and the force switches write two flags
 * on the body.
 */
#include "core/Utilities.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Input.h"

namespace D_Framework {

platform::Transform* Utilities::RecursiveFindChild(platform::Transform& parent, std::string_view childName) {
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        platform::Transform* child = parent.GetChild(i);
        if (child->GetGameObject().Name() == childName) return child;
        // Null here means only that this branch holds no match, so the loop goes on to the next
        // sibling.
        if (platform::Transform* found = RecursiveFindChild(*child, childName)) return found;
    }
    return nullptr;
}

std::vector<platform::Transform*> Utilities::GetChildren(const platform::Transform& parent) {
    std::vector<platform::Transform*> children;
    children.reserve(parent.ChildCount());
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) children.push_back(parent.GetChild(i));
    return children;
}

void Utilities::CastRayAtMousePosition(const std::function<void(const platform::RaycastHit&)>& rayAction,
                                       platform::LayerMask targetMask) {
    const platform::Camera* camera = platform::Camera::Main();
    if (!camera) return;
    const platform::Scene& scene = camera->GetScene();
    const platform::Ray ray = camera->ScreenPointToRay(scene.Service<platform::Input>().PointerPosition());
    // The hit is optional and is dereferenced only after the test. rayAction must hold a target:
    // calling an empty std::function throws std::bad_function_call, though only once something is
    // hit.
    if (const auto hit = scene.Service<platform::PhysicsWorld>().RayCast(
            ray.origin, ray.direction, std::numeric_limits<float>::infinity(), targetMask))
        rayAction(*hit);
}

void Utilities::EnableForces(platform::RigidBody& rb) {
    rb.isKinematic = false;
    rb.useGravity = true;
}

void Utilities::DisableForces(platform::RigidBody& rb) {
    rb.isKinematic = true;
    rb.useGravity = false;
}

void Utilities::TODO() { throw NotImplementedError("The operation is not implemented."); }

void Utilities::TODO(const std::string& message) { throw NotImplementedError(message); }

}  // namespace D_Framework
