// InteractableAreaBase<T>: the base of every component that reacts to what enters its object's
// colliders. It turns the physics notices into Interact and StopInteraction calls with the
// entering object's T: trigger notices when isTrigger is set, collision notices otherwise. An
// entering object without a T is ignored.
//
// The T is looked up on the other collider's own object for a trigger (not on the body it
// moves with), and on the other body's object for a collision.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace game {

template <class T>
class InteractableAreaBase : public platform::Component {
public:
    bool isTrigger = true;  // setting

    template <class V>
    static void InteractableAreaFields(V& v, InteractableAreaBase& c) {
        v("isTrigger", c.isTrigger);
    }

    virtual void Interact(T& interactionTarget) = 0;
    virtual void StopInteraction(T& interactionTarget) = 0;

protected:
    void OnTriggerEnter(platform::Collider& other) override {
        if (!isTrigger) return;
        if (T* target = other.GetGameObject().GetComponent<T>()) Interact(*target);
    }
    void OnTriggerExit(platform::Collider& other) override {
        if (!isTrigger) return;
        if (T* target = other.GetGameObject().GetComponent<T>()) StopInteraction(*target);
    }
    void OnCollisionEnter(const platform::Collision& collision) override {
        if (isTrigger) return;
        if (T* target = collision.gameObject->GetComponent<T>()) Interact(*target);
    }
    void OnCollisionExit(const platform::Collision& collision) override {
        if (isTrigger) return;
        if (T* target = collision.gameObject->GetComponent<T>()) StopInteraction(*target);
    }
};

}  // namespace game
