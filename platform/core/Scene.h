// Scene: owns every scene object, finds components, and destroys objects at the end of the
// frame (or after a delay). It also walks the components for the engine's per-frame hooks.
#pragma once

#include "platform/core/GameObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;
class Transform;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return engine_; }

    // A new, active, empty object (a Transform only) under the parent, or at the root.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Schedules the object and its descendants for destruction at the end of this frame, or at
    // the end of the first frame after the delay has passed. Refs stay valid until then.
    void Destroy(GameObject& object, float delaySeconds = 0);
    // Destroys every root not kept alive, with its descendants, at once (between frames).
    void Unload();
    // Destroys every object at once; the engine calls it when it shuts down.
    void DestroyAll();

    // The first component of the type on an object active in the hierarchy (or any object).
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (const auto& object : objects_) {
            if (object->IsDestroyPending() || (!includeInactive && !object->ActiveInHierarchy())) continue;
            if (T* found = object->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    // The first object with the name, or null.
    GameObject* FindObject(std::string_view name) const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

    // While a stored hierarchy is being built no hook runs: objects take their activity flags and
    // components their settings first. Wake then runs Awake and OnEnable of the built objects in
    // hierarchy order, so a creation step can find every object of the hierarchy, awake or not.
    class Construction {
    public:
        explicit Construction(Scene& scene) : scene_(scene) { ++scene_.constructionDepth_; }
        ~Construction() { --scene_.constructionDepth_; }
        Construction(const Construction&) = delete;
        Construction& operator=(const Construction&) = delete;

    private:
        Scene& scene_;
    };
    bool IsConstructing() const { return constructionDepth_ > 0; }
    void Wake(GameObject& root);

    // Per-frame walks, in the order Engine::RunFrame calls them.
    void StartPending();
    void FixedUpdate();
    void Update();
    void LateUpdate();
    void FlushDestroyed();

private:
    friend class GameObject;

    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };

    void Register(Component& component);
    void MarkForDestruction(GameObject& object);
    void DestroyMarked();

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> objects_;   // creation order
    std::vector<Component*> behaviours_;                 // all but transforms, in creation order
    std::vector<Component*> unstarted_;                  // behaviours whose Start has not run
    std::vector<DelayedDestroy> delayed_;
    std::vector<GameObject*> doomed_;                    // reused by DestroyMarked
    bool destructionPending_ = false;
    int constructionDepth_ = 0;
};

}  // namespace platform
