/*
 * Copies name, active flag and local transform between a live object and its stored header;
 * applying a header just taken from an unchanged object calls no setter.
 */
#include "platform/io/StoredObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace platform {

void StoredObject::TakeHeader(const GameObject& object) {
    const Transform& transform = object.GetTransform();
    name = object.Name();
    active = object.ActiveSelf();
    position = transform.LocalPosition();
    rotation = transform.LocalEulerAngles();
    scale = transform.LocalScale();
}

void StoredObject::ApplyHeader(GameObject& object) const {
    Transform& transform = object.GetTransform();
    if (name != object.Name()) object.SetName(name);
    if (position != transform.LocalPosition()) transform.SetLocalPosition(position);
    // The comparison is exact and in Euler angles, the form TakeHeader stores.
    if (rotation != transform.LocalEulerAngles()) transform.SetLocalEulerAngles(rotation);
    if (scale != transform.LocalScale()) transform.SetLocalScale(scale);
    // Comes last, so anything switching the object sets off finds its name and transform already
    // in place.
    if (active != object.ActiveSelf()) object.SetActive(active);
}

}  // namespace platform
