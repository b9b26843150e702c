// PoolingSingleton<T>: a pool component reachable as the one T, by the access rule of Singleton<T>:
// Instance() finds the T of the scene or makes an object named after T with a new T. Unlike
// Singleton<T>, it reads as gone from the moment it is disabled, not only once destroyed.
#pragma once

#include "core/pools/PoolingObjectBase.h"
#include "platform/core/ClassState.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeName.h"

#include <string>

namespace D_Framework {

template <class T>
class PoolingSingleton : public PoolingObjectBase {
public:
    // The registered T; null for good once it was disabled.
    static T* Instance() {
        EnsureResettable();
        if (isDestroyed) return nullptr;
        platform::Engine* engine = platform::Engine::Current();
        if (!engine) return nullptr;
        if (!instance) instance = engine->GetScene().template FindComponent<T>();
        if (!instance) {
            platform::GameObject& object = engine->GetScene().CreateObject(std::string(platform::TypeName<T>()));
            T& created = object.template AddComponent<T>();  // its creation step registers it
            if (!instance) instance = &created;
        }
        return instance.Get();
    }

protected:
    // Registers this component, or removes its object when another T is registered already (a
    // component that a lookup registered before its own creation step is no duplicate). Then
    // the pools are built in either case.
    void Awake() override {
        EnsureResettable();
        T* registered = instance.Get();
        if (registered && registered != this) {
            GetScene().Destroy(GetGameObject());
        } else {
            instance = static_cast<T*>(this);
            GetGameObject().KeepAlive();
        }
        PoolingObjectBase::Awake();
    }

    // Only the registered instance marks the type as gone: a duplicate removing itself leaves
    // the registered one reachable.
    void OnDisable() override {
        if (IsRegisteredInstance()) isDestroyed = true;
    }

    bool IsRegisteredInstance() const { return instance.Get() == this; }

private:
    static void ResetClassState() {
        isDestroyed = false;
        instance = {};
    }
    static void EnsureResettable() {
        static const bool registered = (platform::ClassState::OnReset(&ResetClassState), true);
        (void)registered;
    }

    static inline bool isDestroyed = false;
    static inline platform::Ref<T> instance;
};

}  // namespace D_Framework
