// PhysicsWorld: the engine's 3D physics, one per engine. Rigid bodies and colliders join it while
// they are enabled on active objects; the engine steps it once per physics step, after every
// FixedUpdate:
//
//   Simulate(dt)         colliders and bodies take up their transforms (a changed scale
//                        rebuilds the shape), kinematic bodies and MovePosition targets move,
//                        dynamic bodies are swept so that fast ones stop at what they would pass
//                        through, the simulation advances, dynamic bodies' poses go back to
//                        their transforms, and the contacts that began, ended or last are
//                        marked
//   SendContactNotices() Enter, Stay and Exit reach the components of both objects of each
//                        contact, in a fixed order (by the order in which the colliders joined)
//
// The work follows what is asked: a pair of which neither side moved keeps its contact points
// without a look, a notice reaches only the components whose type implements its hook, and a
// contact that lasts costs no Stay notice while neither object has a component that hears one.
// A collider leaving the world ends its own contacts, whatever the number of others. Colliders
// and kinematic bodies live in Bullet's broadphase alone, out of its walks over every object, so
// that what rests costs a step one look at its transform and settings, and what moves one update
// of its bounds.
//
// Contacts. Two colliders touch when they overlap or come within CONTACT_OFFSET of each other
// and their layers meet (LayerMatrix.h): pairs of layers that never meet are not even paired up,
// and two solid colliders of layers that only trigger pass through each other. A pair in which
// either is a trigger makes trigger notices, any other pair collision notices. Colliders of one
// object or of one body never touch each other, and neither do two static ones (no rigid body,
// never moved). A collider that leaves the world ends its contacts at once, with
// Exit notices to both objects inside that call (to those components that can still receive
// notices: enabled, on an active object not being destroyed).
//
// Everything is deterministic: the same calls in the same order give the same poses and notices.
#pragma once

#include "platform/core/Math.h"
#include "platform/physics/LayerMatrix.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace platform {

class Collider;
class Component;
class RigidBody;
struct Collision;

// Whether a query reports trigger colliders.
enum class TriggerQuery { Ignore, Collide };

struct RaycastHit {
    Vec3 point{0};       // where the ray meets the collider, in world space
    Vec3 normal{0};      // the collider's surface normal there
    float distance = 0;  // from the ray's origin
    Collider* collider = nullptr;
};

class PhysicsWorld {
public:
    static constexpr float CONTACT_OFFSET = 0.01f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Acceleration of dynamic bodies that use gravity; (0, -9.81, 0) by default.
    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);

    // The collision layers and how they meet; one "Default" layer that touches itself until set.
    // A change counts from the next step on: contacts that may no longer be end there with their
    // Exit notices, pairs that may now meet begin. A collider whose layer is not in the new
    // matrix is put on layer 0, with an error in the log.
    const LayerMatrix& Layers() const;
    void SetLayers(LayerMatrix layers);

    // One physics step of the given length, then the step's notices; the engine calls them.
    void Simulate(float deltaTime);
    void SendContactNotices();

    // The first collider along the ray within maxDistance whose layer is in the mask. The ray
    // sees the colliders where their transforms are now, also between physics steps. Rays that
    // start inside a collider do not hit it. Triggers are left out unless asked for.
    std::optional<RaycastHit> RayCast(Vec3 origin, Vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask layerMask = ALL_LAYERS, TriggerQuery triggers = TriggerQuery::Ignore);

    // Touching pairs as of the last step (for tests and the developer panel).
    std::size_t ContactCount() const;
    // Pairs of Bullet objects whose bounds overlap and whose layers let them meet, as of the last
    // step: what the narrow phase looks at (for tests and the developer panel).
    std::size_t CandidatePairCount() const;

private:
    friend class Collider;
    friend class RigidBody;
    struct Impl;
    enum class Phase : std::uint8_t { Enter, Stay, Exit };

    void Add(Collider& collider);
    // With notify false (a collider freed without being disabled) contacts end without notices.
    void Remove(Collider& collider, bool notify = true);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    RigidBody* AttachedBody(const Collider& collider) const;
    Vec3 Velocity(const RigidBody& body) const;
    void SetVelocity(RigidBody& body, Vec3 velocity);

    // The component side of a notice (hooks are protected; Component befriends this class).
    static bool Receives(const Component& component);
    static void TriggerNotice(Component& component, Phase phase, Collider& other);
    static void CollisionNotice(Component& component, Phase phase, const Collision& collision);

    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
