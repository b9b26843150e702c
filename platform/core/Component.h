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
//                (the physics world calls only the notice hooks a component's type overrides,
//                so an override need not, and must not expect to, reach the empty base hook)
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

#include <cstdint>
#include <iterator>
#include <type_traits>

namespace platform {

class Collider;
class GameObject;
class PhysicsWorld;
class Transform;
class Scene;
struct Collision;
struct Time;

// The physics notice hooks, as bits of a NoticeMask.
enum class Notice : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
using NoticeMask = std::uint8_t;
constexpr NoticeMask NoticeBit(Notice notice) { return static_cast<NoticeMask>(1u << static_cast<unsigned>(notice)); }

// The per-frame hooks, as bits of a FrameHookMask: the scene walks a component only in the walks
// of the hooks its type overrides.
enum class FrameHook : std::uint8_t { FixedUpdate, Update, LateUpdate };
using FrameHookMask = std::uint8_t;
constexpr FrameHookMask FrameHookBit(FrameHook hook) {
    return static_cast<FrameHookMask>(1u << static_cast<unsigned>(hook));
}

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
    // The physics notice hooks its type overrides.
    NoticeMask ImplementedNotices() const { return notices_; }
    // The per-frame hooks its type overrides.
    FrameHookMask ImplementedFrameHooks() const { return frameHooks_; }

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
    friend class RoutineScheduler;  // heads the list of the routines it owns in routines_

    // The notice hooks T overrides. Where T keeps a hook of this class, `&T::hook` names it here
    // with this class's type; an override is T's own (protected) member, out of reach here, or
    // has another type.
    template <class T>
    static constexpr NoticeMask NoticesOf() {
        using TriggerHook = void (Component::*)(Collider&);
        using CollisionHook = void (Component::*)(const Collision&);
        const bool keeps[] = {
            requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook>; },
            requires { requires std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook>; },
            requires { requires std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>; },
            requires { requires std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook>; },
            requires { requires std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook>; },
            requires { requires std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>; },
        };
        NoticeMask mask = 0;
        for (unsigned notice = 0; notice < std::size(keeps); ++notice)
            if (!keeps[notice]) mask |= NoticeBit(static_cast<Notice>(notice));
        return mask;
    }

    // The per-frame hooks T overrides, found as NoticesOf finds the notice hooks.
    template <class T>
    static constexpr FrameHookMask FrameHooksOf() {
        using Hook = void (Component::*)();
        const bool keeps[] = {
            requires { requires std::is_same_v<decltype(&T::FixedUpdate), Hook>; },
            requires { requires std::is_same_v<decltype(&T::Update), Hook>; },
            requires { requires std::is_same_v<decltype(&T::LateUpdate), Hook>; },
        };
        FrameHookMask mask = 0;
        for (unsigned hook = 0; hook < std::size(keeps); ++hook)
            if (!keeps[hook]) mask |= FrameHookBit(static_cast<FrameHook>(hook));
        return mask;
    }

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
    NoticeMask notices_ = 0;
    FrameHookMask frameHooks_ = 0;
    RoutineHandle routines_;  // the first of the routines it owns (RoutineScheduler.h)
};

}  // namespace platform
