/*
 * Answers a component's questions through its object and scene, and keeps the flags that pair its
 * lifecycle hooks. Each Run function sets its flag before calling the hook, so code called back
 * from the hook already sees the new state.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/routine/RoutineScheduler.h"

namespace platform {

Component::~Component() = default;

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }
Scene& Component::GetScene() const { return gameObject_->GetScene(); }
const Time& Component::GetTime() const { return GetScene().GetTime(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake, or on an inactive object, only enabled_ changes; GameObject reads it later to
    // decide whether OnEnable runs.
    if (!awoken_ || !gameObject_->ActiveInHierarchy()) return;
    // A component that disables itself in Awake isn't live yet, so neither hook runs.
    if (enabled && !live_) RunEnable();
    if (!enabled && live_) RunDisable();
}

bool Component::IsActiveAndEnabled() const { return enabled_ && gameObject_->ActiveInHierarchy(); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!gameObject_->ActiveInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '{0}' is inactive", gameObject_->Name());
        return {};
    }
    return GetScene().Routines().Start(std::move(routine), this);
}

void Component::StopCoroutine(RoutineHandle handle) { GetScene().Routines().Stop(handle); }

void Component::StopAllCoroutines() { GetScene().Routines().StopOwnedBy(*this); }

void Component::RunAwake() {
    awoken_ = true;
    Awake();
}

void Component::RunEnable() {
    live_ = true;
    OnEnable();
}

void Component::RunDisable() {
    live_ = false;
    OnDisable();
}

void Component::RunStart() {
    started_ = true;
    Start();
}

}  // namespace platform
