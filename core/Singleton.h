// Singleton<T>: base of the game's one-of-a-kind components. Instance() finds the one T of the
// scene, or creates an object named after T with a new T when there is none. A second T removes
// its own object in its creation step; the registered one survives scene loads.
#pragma once

#include "core/SingletonSlot.h"
#include "platform/core/Component.h"

namespace D_Framework {

template <class T>
class Singleton : public platform::Component {
public:
    // The registered T, or null once it was destroyed (at the end of the run).
    static T* Instance() { return SingletonSlot<T>::Instance(); }

protected:
    // Derived classes that override this call it first, then act only when IsRegisteredInstance().
    void Awake() override { SingletonSlot<T>::Register(static_cast<T&>(*this)); }
    void OnDestroy() override { SingletonSlot<T>::Leave(static_cast<const T&>(*this)); }

    bool IsRegisteredInstance() const { return SingletonSlot<T>::IsRegistered(static_cast<const T&>(*this)); }
};

}  // namespace D_Framework
