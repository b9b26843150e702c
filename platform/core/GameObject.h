// GameObject: a node of the scene graph. It owns its components (the first is always its
// Transform), can be activated and deactivated, and is destroyed through the scene (deferred).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Scene;
class Transform;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& GetTransform() const { return *transform_; }
    Scene& GetScene() const { return *scene_; }

    // The data file the object was built from, relative to the data folder: for an object of a
    // template instance, the template's file ("templates/fence.json"). Empty for objects made in
    // code. For people reading the scene (the developer panel); the game never asks.
    const std::string& SourceFile() const;
    void SetSourceFile(std::shared_ptr<const std::string> file) { sourceFile_ = std::move(file); }

    // What scene actions may call on an object (Operations.h).
    template <class O>
    static void Operations(O& o) {
        o("SetActive", &GameObject::SetActive);
    }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Survive Scene::Unload; marks the object's root, like the whole hierarchy it belongs to.
    void KeepAlive();
    bool IsKeptAlive() const;
    bool IsDestroyPending() const { return destroyPending_; }

    // Adds a component; on an active object its Awake and OnEnable run inside this call.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        owned->notices_ = Component::NoticesOf<T>();
        owned->frameHooks_ = Component::FrameHooksOf<T>();
        Attach(std::move(owned));
        return component;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_)
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        return nullptr;
    }
    // This object first, then its descendants depth-first; inactive ones only when asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        Component* found =
            FindInSubtree(includeInactive, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
        return dynamic_cast<T*>(found);
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // The physics notice hooks that some component of this object implements.
    NoticeMask ListenedNotices() const { return notices_; }

private:
    friend class Scene;
    friend class Transform;
    GameObject(Scene& scene, std::string name);

    void Attach(std::unique_ptr<Component> component);
    Component* FindInSubtree(bool includeInactive, bool (*matches)(const Component*)) const;
    // Brings the cached activity of this subtree up to date and runs the hooks that a change
    // in activity calls for.
    void RefreshActivation();

    Scene* scene_;
    std::string name_;
    std::shared_ptr<const std::string> sourceFile_;  // shared by every object built from the same file
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool keepAlive_ = false;
    bool destroyPending_ = false;
    bool tornDown_ = false;  // its OnDisable/OnDestroy ran; freed by the scene right after
    NoticeMask notices_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace platform
