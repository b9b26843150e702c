// PoolingSingleton<T>: a pool component reachable as the one T, by the access rule of Singleton<T>:
// Instance() finds the T of the scene or makes an object named after T with a new T. Unlike
// Singleton<T>, it reads as gone from the moment it is disabled, not only once destroyed.
#pragma once

#include "core/SingletonSlot.h"
#include "core/pools/PoolingObjectBase.h"

namespace D_Framework {

template <class T>
class PoolingSingleton : public PoolingObjectBase {
public:
    // The registered T; null for good once it was disabled.
    static T* Instance() { return SingletonSlot<T>::Instance(); }

protected:
    // Registers this component, or removes its object when another T is registered already.
    // Then the pools are built in either case.
    void Awake() override {
        SingletonSlot<T>::Register(static_cast<T&>(*this));
        PoolingObjectBase::Awake();
    }

    // Only the registered instance marks the type as gone: a duplicate removing itself leaves
    // the registered one reachable.
    void OnDisable() override { SingletonSlot<T>::Leave(static_cast<const T&>(*this)); }

    bool IsRegisteredInstance() const { return SingletonSlot<T>::IsRegistered(static_cast<const T&>(*this)); }
};

}  // namespace D_Framework
