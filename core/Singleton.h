// Singleton<T>: base of the game's one-of-a-kind components. Instance() finds the one T of the
// scene, or creates an object named after T with a new T when there is none. A second T removes
// its own object in its creation step; the registered one survives scene loads.
#pragma once

#include "platform/core/ClassState.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeName.h"

#include <string>

namespace D_Framework {

template <class T>
class Singleton : public platform::Component {
public:
    // The registered T, or null once it was destroyed (at the end of the run).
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
    // Derived classes that override this call it first, then act only when IsRegisteredInstance().
    void Awake() override {
        EnsureResettable();
        T* registered = instance.Get();
        // A lookup may have registered this very component before its own creation step ran:
        // that is no duplicate. Only a second, different T removes itself.
        if (registered && registered != this) {
            GetScene().Destroy(GetGameObject());
            return;
        }
        instance = static_cast<T*>(this);
        GetGameObject().KeepAlive();
    }

    void OnDestroy() override {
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
