// Component: a behaviour attached to a scene object. The engine calls its hooks at fixed points:
//
//   Awake        once, when its object is first active in the hierarchy (at once when added to an
//                active object; for an instantiated hierarchy, inside the instantiate call)
//   OnEnable     after Awake, and whenever it or its object becomes enabled/active again
//   Start        once, before its first FixedUpdate or Update
//   FixedUpdate  on every physics step
//   Update       every frame
//   LateUpdate   every frame, after the frame's routines have resumed
//   OnTriggerEnter/Stay/Exit(other)
//                after the physics step's simulation, for each trigger contact of a collider of
//                its object: Enter in the step the two begin to overlap, Stay in every later step
//                they still do, Exit in the step they part; `other` is the other collider
//   OnCollisionEnter/Stay/Exit(collision)
//                likewise for two solid colliders touching; `collision` names the other body
//   OnDisable    when it or its object is disabled/deactivated, and before OnDestroy
//   OnDestroy    when destroyed (only if it had been awoken)
//
// The whole frame is laid out once, in Engine::RunFrame. Deactivating the object stops the
// routines of its components; disabling only the component does not. Physics notices reach only
// enabled components of active objects that are not being destroyed. A collider that leaves the
// physics world (disabled, its object deactivated or destroyed) ends its contacts at once: both
// sides get their Exit inside that call, as far as they can still receive one, so no contact is
// left behind to report to a freed component (see PhysicsWorld.h).
#pragma once

#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace platform {

class Collider;
class GameObject;
class PhysicsWorld;
class Transform;
class Scene;
struct Collision;
struct Time;

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    const Time& GetTime() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Runs the routine's first step at once. On an inactive object nothing starts and an error
    // is logged, as there would be nobody to resume it.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

private:
    friend class GameObject;
    friend class Scene;
    friend class PhysicsWorld;  // delivers the physics notices

    // Lifecycle bookkeeping, driven by GameObject and Scene only.
    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunStart();

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // between OnEnable and OnDisable
    bool started_ = false;
};

}  // namespace platform
