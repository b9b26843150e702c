// SingletonSlot<T>: the class-level registration behind Singleton<T> and PoolingSingleton<T>:
// which T is the one, whether it is gone for good, and the lookup that finds or creates it.
#pragma once

#include "platform/core/ClassState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeName.h"

#include <string>

namespace D_Framework {

template <class T>
class SingletonSlot {
public:
    // The registered T: the one of the scene, or an object named after T with a new T when the
    // scene has none. Null once it is gone (at the end of the run).
    static T* Instance() {
        EnsureResettable();
        if (isGone) return nullptr;
        platform::Scene* scene = platform::Scene::Current();
        if (!scene) return nullptr;
        if (!instance) instance = scene->template FindComponent<T>();
        if (!instance) {
            platform::GameObject& object = scene->CreateObject(std::string(platform::TypeName<T>()));
            T& created = object.template AddComponent<T>();  // its creation step registers it
            if (!instance) instance = &created;
        }
        return instance.Get();
    }

    // A creation step: registers `candidate` and keeps it across scene loads, or, when a
    // different T is registered already, removes the candidate's object and returns false. A
    // component that a lookup registered before its own creation step is no duplicate.
    static bool Register(T& candidate) {
        EnsureResettable();
        T* registered = instance.Get();
        if (registered && registered != &candidate) {
            candidate.GetScene().Destroy(candidate.GetGameObject());
            return false;
        }
        instance = &candidate;
        candidate.GetGameObject().KeepAlive();
        return true;
    }

    static bool IsRegistered(const T& component) { return instance.Get() == &component; }

    // The registered T leaves for good; a duplicate leaving changes nothing.
    static void Leave(const T& component) {
        if (IsRegistered(component)) isGone = true;
    }

private:
    static void ResetClassState() {
        isGone = false;
        instance = {};
    }
    static void EnsureResettable() {
        static const bool registered = (platform::ClassState::OnReset(&ResetClassState), true);
        (void)registered;
    }

    static inline bool isGone = false;
    static inline platform::Ref<T> instance;
};

}  // namespace D_Framework
