// Scene: owns every scene object, finds components, and destroys objects at the end of the
// frame (or after a delay). It also walks the components for the engine's per-frame hooks.
//
// It is also what a component reaches the engine through: the clock, the routine scheduler, the
// screen, and the worlds of the engine's modules (physics, tweens, input, the store, haptics) as
// services found by type. The engine that owns the scene provides them; the scene knows none of
// those modules, so nothing below the engine has to include it.
#pragma once

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class RoutineScheduler;
class Transform;
struct Time;

class Scene {
public:
    // The clock and the scheduler belong to the engine and outlive the scene.
    Scene(Time& time, RoutineScheduler& routines);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene of the running engine, for class-level services (singletons, the preferences
    // wrapper) that have no object to ask. Null when none exists; one exists at a time.
    static Scene* Current();

    const Time& GetTime() const { return time_; }
    void SetTargetFrameRate(int framesPerSecond);
    RoutineScheduler& Routines() const { return routines_; }
    const Screen& GetScreen() const { return screen_; }
    Screen& GetScreen() { return screen_; }

    // Module worlds by type. The engine provides each before the first object is made and takes
    // it back (null) after the last is gone, so a component may use Service<T>() in every hook.
    template <class T>
    void ProvideService(T* service) {
        ServiceEntry& entry = EntryFor(&ServiceKey<T>);
        entry.service = service;
    }
    template <class T>
    T* FindService() const {
        for (const ServiceEntry& entry : services_)
            if (entry.key == &ServiceKey<T>) return static_cast<T*>(entry.service);
        return nullptr;
    }
    template <class T>
    T& Service() const {
        T* service = FindService<T>();
        PLATFORM_ASSERT(service, "the engine provides this service");
        return *service;
    }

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

    // One distinct address per service type.
    template <class T>
    static constexpr char ServiceKey = 0;
    struct ServiceEntry {
        const void* key = nullptr;
        void* service = nullptr;
    };
    static constexpr std::size_t MAX_SERVICES = 8;
    ServiceEntry& EntryFor(const void* key);

    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };

    void Register(Component& component);
    void MarkForDestruction(GameObject& object);
    void DestroyMarked();

    Time& time_;
    RoutineScheduler& routines_;
    Screen screen_;
    std::array<ServiceEntry, MAX_SERVICES> services_{};
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    // Of the components but transforms, those whose type overrides the walk's hook, in creation
    // order.
    std::vector<Component*> fixedUpdates_;
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    std::vector<Component*> unstarted_;                 // behaviours whose Start has not run
    std::vector<DelayedDestroy> delayed_;
    std::vector<GameObject*> doomed_;  // reused by DestroyMarked
    bool destructionPending_ = false;
    int constructionDepth_ = 0;
};

}  // namespace platform
