// Collision: what a collision notice tells a component about the other side of a contact.
#pragma once

#include "platform/core/Math.h"

namespace platform {

class Collider;
class GameObject;
class RigidBody;

struct Collision {
    Collider* collider = nullptr;      // the other collider; never null
    RigidBody* rigidBody = nullptr;    // the body the other collider moves with, or null when static
    GameObject* gameObject = nullptr;  // the other body's object, or the other collider's when static
    Vec3 point{0};                     // the deepest contact point, in world space
    Vec3 normal{0};                    // contact normal, pointing from the other side toward this one
};

}  // namespace platform
