/*
 * Owns the game objects and drives their components through awake, enable, start, per-frame
 * updates and teardown. Registered components sit as raw pointers in lists, one for each frame
 * hook plus one for those still to start, and the walks call only components that are live and,
 * for updates, started. Destruction has two phases: marking flags an object and its descendants,
 * then a later sweep runs the hooks, purges the lists and frees the memory. The sweep shrinks the
 * lists, so it must not run inside a walk, whose count was taken at its start.
 */
#include "platform/core/Scene.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {
// Teardown hooks may create objects (a lookup that builds a missing singleton, say); give up
// on running hooks for such stragglers after this many rounds rather than loop for ever.
constexpr int MAX_TEARDOWN_ROUNDS = 8;
Scene* current = nullptr;
}  // namespace

Scene::Scene(Time& time, RoutineScheduler& routines) : time_(time), routines_(routines) {
    assert(current == nullptr && "only one scene at a time");
    current = this;
}

// The current pointer is cleared last, so hooks run by the teardown can still reach this scene
// through Current().
Scene::~Scene() {
    DestroyAll();
    current = nullptr;
}

Scene* Scene::Current() { return current; }

void Scene::SetTargetFrameRate(int framesPerSecond) { time_.targetFrameRate = framesPerSecond; }

// A null key means a free slot. The whole table is searched for the key before a slot is claimed,
// so a key never takes two.
Scene::ServiceEntry& Scene::EntryFor(const void* key) {
    for (ServiceEntry& entry : services_)
        if (entry.key == key) return entry;
    for (ServiceEntry& entry : services_) {
        if (entry.key) continue;
        entry.key = key;
        return entry;
    }
    assert(false && "more services than MAX_SERVICES");
    // Stops builds where assert compiles to nothing, as there is no entry to return.
    std::abort();
}

// The returned reference survives growth of the list, because the vector moves owning pointers and
// not the objects.
GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    GameObject& object = *objects_.back();
    if (parent) object.GetTransform().SetParent(parent, false);
    return object;
}

// Frees nothing itself. At time 10 a delay of 2 queues the object for time 12; a delay of zero or
// less marks it at once, and it stays allocated until the next sweep.
void Scene::Destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds > 0) {
        delayed_.push_back({object, time_.time + delaySeconds});
        return;
    }
    MarkForDestruction(object);
}

void Scene::Unload() {
    // Only roots are tested, since marking descends to the children: a kept-alive child of an
    // ordinary root still goes with it.
    for (const auto& object : objects_)
        if (!object->GetTransform().Parent() && !object->IsKeptAlive()) MarkForDestruction(*object);
    DestroyMarked();
}

// An object created by a teardown hook in one round is unmarked, so the next round picks it up.
// After the last round the remainder is freed without a further sweep, pointer lists first so none
// outlives its component.
void Scene::DestroyAll() {
    for (int round = 0; round < MAX_TEARDOWN_ROUNDS && !objects_.empty(); ++round) {
        for (const auto& object : objects_) MarkForDestruction(*object);
        DestroyMarked();
    }
    fixedUpdates_.clear();
    updates_.clear();
    lateUpdates_.clear();
    unstarted_.clear();
    objects_.clear();
}

// Returns the first match in creation order and passes over objects already marked, even though
// they still exist.
GameObject* Scene::FindObject(std::string_view name) const {
    for (const auto& object : objects_)
        if (!object->IsDestroyPending() && object->Name() == name) return object.get();
    return nullptr;
}

// Wakes a parent's components before its children. Awake runs once even on a disabled component,
// while enabling also needs the enabled flag. The loop goes by index because a hook may add
// components.
void Scene::Wake(GameObject& root) {
    if (!root.ActiveInHierarchy()) return;
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        Component& component = *root.components_[i];
        // An earlier component's hook may have deactivated the object, which ends the walk for it
        // and its children.
        if (!root.ActiveInHierarchy()) return;
        if (!component.awoken_) component.RunAwake();
        if (component.enabled_ && root.ActiveInHierarchy() && !component.live_) component.RunEnable();
    }
    const Transform& transform = root.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) Wake(transform.GetChild(i)->GetGameObject());
}

// The walks below visit the components that existed when the walk began; components added by a
// hook join at the next walk. Destroyed components stay in the list until the end of the frame.
void Scene::StartPending() {
    if (unstarted_.empty()) return;
    const std::size_t count = unstarted_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = unstarted_[i];
        if (component->live_ && !component->started_) component->RunStart();
    }
    // Components that were not live stay queued and get their start in a later call, once enabled.
    std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
}

void Scene::FixedUpdate() {
    const std::size_t count = fixedUpdates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Fetched by index each time, as a hook that adds components can reallocate the list.
        Component* component = fixedUpdates_[i];
        if (component->live_ && component->started_) component->FixedUpdate();
    }
}

void Scene::Update() {
    const std::size_t count = updates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = updates_[i];
        if (component->live_ && component->started_) component->Update();
    }
}

void Scene::LateUpdate() {
    const std::size_t count = lateUpdates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = lateUpdates_[i];
        if (component->live_ && component->started_) component->LateUpdate();
    }
}

void Scene::FlushDestroyed() {
    if (!delayed_.empty()) {
        const Time& time = time_;
        // The predicate only marks; hooks wait for the sweep below, because one that queued
        // another delayed destroy would alter this list in mid-erase. Entries whose object is
        // already gone are simply dropped.
        std::erase_if(delayed_, [&](const DelayedDestroy& entry) {
            GameObject* object = entry.object.Get();
            if (object && !time.Reached(entry.at)) return false;
            if (object) MarkForDestruction(*object);
            return true;
        });
    }
    DestroyMarked();
}

void Scene::Register(Component& component) {
    const FrameHookMask hooks = component.frameHooks_;
    if (hooks & FrameHookBit(FrameHook::FixedUpdate)) fixedUpdates_.push_back(&component);
    if (hooks & FrameHookBit(FrameHook::Update)) updates_.push_back(&component);
    if (hooks & FrameHookBit(FrameHook::LateUpdate)) lateUpdates_.push_back(&component);
    // Every component queues here, even one with no frame hooks, since it may still have a start
    // to run.
    unstarted_.push_back(&component);
}

void Scene::MarkForDestruction(GameObject& object) {
    // Stops repeated work when a child was marked before its parent, and keeps an object from
    // being doomed twice.
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destructionPending_ = true;
    const Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) MarkForDestruction(transform.GetChild(i)->GetGameObject());
}

void Scene::DestroyMarked() {
    RoutineScheduler& routines = routines_;
    // Hooks may mark further objects, which sets the flag again and brings another pass. It is
    // cleared before collecting so that such a request is not lost.
    while (destructionPending_) {
        destructionPending_ = false;
        doomed_.clear();
        // Gathered into a separate list because hooks can create objects, which would invalidate a
        // loop over the owning one.
        for (const auto& object : objects_)
            if (object->destroyPending_ && !object->tornDown_) doomed_.push_back(object.get());

        // All OnDisable first, then all OnDestroy, so no destroy hook meets a half-disabled peer.
        for (GameObject* object : doomed_) {
            for (std::size_t i = 0; i < object->components_.size(); ++i) {
                Component& component = *object->components_[i];
                routines.StopOwnedBy(component);
                if (component.live_) component.RunDisable();
            }
        }
        for (GameObject* object : doomed_) {
            for (std::size_t i = 0; i < object->components_.size(); ++i) {
                Component& component = *object->components_[i];
                // A component that never awoke, such as one on an object that was never active,
                // gets no destroy hook.
                if (component.awoken_) component.OnDestroy();
            }
            object->tornDown_ = true;
        }

        // Reads the owner through the component, so the lists must be purged before the objects
        // are freed.
        const auto tornDown = [](const Component* c) { return c->gameObject_->tornDown_; };
        std::erase_if(fixedUpdates_, tornDown);
        std::erase_if(updates_, tornDown);
        std::erase_if(lateUpdates_, tornDown);
        std::erase_if(unstarted_, tornDown);
        for (GameObject* object : doomed_) {
            Transform& transform = object->GetTransform();
            // A survivor parented under a doomed object during the hooks becomes a root.
            while (transform.ChildCount() > 0) {
                // Taken from the end so that a doomed child can be popped without shifting its
                // siblings. Each turn must remove one child or the loop would not finish.
                Transform* child = transform.GetChild(transform.ChildCount() - 1);
                if (child->GetGameObject().tornDown_) {
                    transform.children_.pop_back();
                    child->parent_ = nullptr;
                    child->MarkStale();
                } else {
                    child->SetParent(nullptr, true);
                }
            }
            // Otherwise a surviving parent would keep a pointer to a freed child.
            transform.DetachFromParent();
        }
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& object) { return object->tornDown_; });
    }
}

}  // namespace platform
