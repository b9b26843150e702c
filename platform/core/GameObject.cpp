/*
 * Builds an object around its Transform and turns changes of activity into lifecycle hooks. An
 * object's cached activity combines its own flag with its parent's cache, so RefreshActivation
 * works from the top down. While the scene is constructing, Attach and RefreshActivation update
 * state but run no hooks.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/routine/RoutineScheduler.h"

namespace platform {

// The Transform is wired by hand rather than through Attach, so it isn't registered with the scene
// here.
GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

const std::string& GameObject::SourceFile() const {
    static const std::string none;
    return sourceFile_ ? *sourceFile_ : none;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivation();
}

void GameObject::KeepAlive() { transform_->Root().GetGameObject().keepAlive_ = true; }

bool GameObject::IsKeptAlive() const { return transform_->Root().GetGameObject().keepAlive_; }

void GameObject::Attach(std::unique_ptr<Component> owned) {
    Component& component = *owned;
    component.gameObject_ = this;
    notices_ |= component.notices_;
    components_.push_back(std::move(owned));
    scene_->Register(component);
    if (!activeInHierarchy_ || scene_->IsConstructing()) return;  // Awake waits for activation or Wake
    component.RunAwake();
    // Awake may have disabled the component, deactivated the object or already caused OnEnable, so
    // all three are checked afresh.
    if (component.enabled_ && activeInHierarchy_ && !component.live_) component.RunEnable();
}

Component* GameObject::FindInSubtree(bool includeInactive, bool (*matches)(const Component*)) const {
    // Descendants of an inactive object are inactive too, so the whole branch can be skipped.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    for (const auto& component : components_)
        if (matches(component.get())) return component.get();
    for (std::size_t i = 0; i < transform_->ChildCount(); ++i)
        if (Component* found = transform_->GetChild(i)->GetGameObject().FindInSubtree(includeInactive, matches))
            return found;
    return nullptr;
}

void GameObject::RefreshActivation() {
    const Transform* parent = transform_->Parent();
    const bool active = activeSelf_ && (!parent || parent->GetGameObject().activeInHierarchy_);
    // Children derive their state from this value, so if it stays the same the subtree needs no
    // visit.
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;

    if (scene_->IsConstructing()) {
        for (std::size_t i = 0; i < transform_->ChildCount(); ++i)
            transform_->GetChild(i)->GetGameObject().RefreshActivation();
        return;
    }
    RoutineScheduler& routines = scene_->Routines();
    // Hooks may add components or children; walk by index and re-check the state each time.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        // If a hook deactivates the object midway, the nested call has dealt with its components,
        // and this loop passes over the rest.
        if (active && activeInHierarchy_) {
            if (!component.awoken_) component.RunAwake();
            if (component.enabled_ && activeInHierarchy_ && !component.live_) component.RunEnable();
        } else if (!active) {
            // Done even for a disabled component, since disabling alone leaves its routines
            // running.
            routines.StopOwnedBy(component);
            if (component.live_) component.RunDisable();
        }
    }
    for (std::size_t i = 0; i < transform_->ChildCount(); ++i)
        transform_->GetChild(i)->GetGameObject().RefreshActivation();
}

}  // namespace platform
