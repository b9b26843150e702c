// The inside of PhysicsWorld, shared by its files; nothing outside platform/physics includes it.
//
//   PhysicsWorld.cpp          the world: its parts, its settings and the order of a step
//   PhysicsWorldRecords.cpp   the records of colliders and bodies: joining, leaving, lookups
//   PhysicsWorldSync.cpp      taking up the scene, sweeping fast bodies, writing poses back
//   PhysicsWorldContacts.cpp  contacts and their notices
//   PhysicsWorldQueries.cpp   ray casts and counts
//
// Every collider has a record, and so has every rigid body. A solid collider on the object of a
// registered body is a member of it: the body's Bullet shape is made of its members' shapes
// (one member directly, with the body's origin at that shape's centre; more as a compound).
// Every other collider is a Bullet collision object of its own that is put where its transform
// says every step. Records are identified by slot; Bullet objects carry their slot and kind in
// their user indices.
#pragma once

#include "platform/physics/PhysicsWorld.h"

#include "platform/core/SlotMap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayeredBroadphase.h"
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

inline constexpr float DEFAULT_GRAVITY_Y = -9.81f;

inline constexpr std::uint32_t NONE = 0xffffffffu;
inline constexpr int COLLIDER_OBJECT = 1;  // user index 2 of a Bullet object: which kind of record
inline constexpr int BODY_OBJECT = 2;

inline btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBullet(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}; }
inline btTransform MakePose(Vec3 position, const Quat& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
// The pose of a shape whose centre lies `center` from its object's origin, in the object's
// rotated frame, for an object at this position and rotation.
inline btTransform ShapePose(Vec3 position, const Quat& rotation, Vec3 center) {
    return MakePose(position + rotation * center, rotation);
}

struct PhysicsWorld::Impl {
    // The narrow phase of one pair. A pair of which neither side moved since it was last looked
    // at keeps its contact points as they are: only a dynamic body moves without being moved.
    // Bullet keeps the contact points of a pair from step to step and only drops one when its
    // objects part along the contact's normal. That holds for pairs that push each other apart,
    // but a trigger, or a kinematic body passing through a static wall, would leave a stale
    // point behind that reads as touching long after the two have parted. Such pairs start
    // every look afresh.
    class Dispatcher final : public btCollisionDispatcher {
    public:
        Dispatcher(btCollisionConfiguration* configuration, const Impl& impl)
            : btCollisionDispatcher(configuration), impl_(impl) {
            setNearCallback(&NearCallback);
        }

        // Bullet would leave out pairs of two sleeping objects; here what sleeps is only left out
        // of Bullet's own walks (see Enter), and NearCallback decides what needs a look.
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            return a->checkCollideWith(b) && b->checkCollideWith(a);
        }

    private:
        static bool PushesApart(const btCollisionObject& a, const btCollisionObject& b) {
            return a.hasContactResponse() && b.hasContactResponse() &&
                   !(a.isStaticOrKinematicObject() && b.isStaticOrKinematicObject());
        }
        static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& base, const btDispatcherInfo& info) {
            auto& dispatcher = static_cast<Dispatcher&>(base);
            const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            if (pair.m_algorithm) {
                if (!dispatcher.impl_.Moved(a) && !dispatcher.impl_.Moved(b)) return;
                if (!PushesApart(a, b)) {
                    btManifoldArray& manifolds = dispatcher.manifolds_;
                    manifolds.resize(0);
                    pair.m_algorithm->getAllContactManifolds(manifolds);
                    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
                }
            }
            defaultNearCallback(pair, dispatcher, info);
        }

        const Impl& impl_;
        btManifoldArray manifolds_;  // reused
    };

    // What a Bullet object meets, for the broadphase filter: its layers (a body's are those of
    // its members), the layers they meet in any way and those they touch.
    struct LayerBits {
        LayerMask layers = 0;
        LayerMask meets = 0;
        LayerMask touches = 0;
    };

    struct ColliderRecord {
        Collider* component = nullptr;         // null: a free slot
        const Transform* transform = nullptr;  // its object's
        std::uint32_t serial = 0;              // order of joining; orders the notices
        bool placed = false;                   // in Bullet: as a member of its body or on its own
        bool member = false;
        bool trigger = false;    // as placed
        std::string layerName;   // as placed
        std::int32_t layer = 0;  // the layer it was placed on
        LayerBits bits;
        bool moving = false;        // a collider without a body whose object has moved
        std::uint32_t body = NONE;  // the body it moves with (its object's or an ancestor's)
        ScaledShape shape;          // as placed
        std::unique_ptr<btCollisionShape> btShape;
        std::unique_ptr<btCollisionObject> object;  // when not a member
        Vec3 position{0};                           // the object's pose as last taken up
        Quat rotation = IDENTITY_ROTATION;
        std::uint32_t movedStep = 0;        // the step its object last moved or changed shape for
        bool refresh = false;               // its contacts are looked at again after the step
        std::uint32_t firstContact = NONE;  // its contacts form a list through their links
        std::uint32_t contactCount = 0;
    };

    struct BodySettings {
        float mass = 0;
        bool isKinematic = false;
        bool useGravity = false;
        bool freezeRotation = false;
        friend bool operator==(const BodySettings&, const BodySettings&) = default;
    };

    struct BodyRecord {
        RigidBody* component = nullptr;  // null: a free slot
        Transform* transform = nullptr;  // its object's
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btCompoundShape> compound;  // with two or more members
        std::vector<std::uint32_t> members;         // collider slots, in the order they joined
        std::vector<std::uint32_t> attached;        // every collider placed to move with it
        BodySettings settings;                      // as built
        LayerBits bits;                             // of its members, as built
        bool inWorld = false;                       // out of it until (re)built
        bool sleeper = false;                       // in the broadphase alone (see Enter)
        Vec3 offset{0};    // the Bullet body's origin from the object's, in the object's rotated frame
        Vec3 position{0};  // the object's pose as last taken up or written
        Quat rotation = IDENTITY_ROTATION;
        bool writeBack = false;        // a kinematic body moved by MovePosition this step
        bool movedByVelocity = false;  // a dynamic body moved by MovePosition this step
        btVector3 keptVelocity{0, 0, 0};
        std::uint32_t movedStep = 0;  // the step a kinematic body was last moved for
        bool moving = false;          // a kinematic body with the velocity of its last move
        bool written = false;         // its pose went to its transform in this step
        bool refresh = false;         // its contacts are looked at again after the step
    };

    struct Links {
        std::uint32_t previous = NONE;
        std::uint32_t next = NONE;
    };

    // Two colliders that touch, from the step that found them touching to the step that does not.
    // It is in the list of contacts of each of them, so that a collider finds and ends its own.
    struct Contact {
        std::uint32_t x = NONE, y = NONE;  // the colliders' slots; x joined the world first
        Links ofX, ofY;                    // the neighbours in x's and in y's list
        std::uint64_t key = 0;             // serial of x, then serial of y
        Ref<Collider> a, b;                // x's and y's components
        Ref<RigidBody> bodyA, bodyB;
        bool trigger = false;
        bool entering = true;    // its Enter is still to be queued
        std::uint32_t seen = 0;  // the step that last found the two touching
        float distance = 0;      // of its deepest point in that step
        Vec3 point{0};
        Vec3 normal{0};  // from b toward a
        // The sides that heard its Enter (1: a, 2: b); only they hear its Stay and Exit, so a
        // contact ended while its Enter was still on its way is all or nothing for each side.
        std::uint8_t told = 0;
    };

    struct PendingNotice {
        Contact contact;    // as it was when the notice was queued: an Exit's contact is gone
        SlotHandle handle;  // an Enter's or Stay's, for whether it still lasts
        Phase phase;
    };

    // Decides which Bullet objects may touch at all: see PhysicsWorld.h.
    class PairFilter final : public btOverlapFilterCallback {
    public:
        explicit PairFilter(const Impl& impl) : impl_(impl) {}
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
            return impl_.MayTouch(*static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                  *static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        }

    private:
        const Impl& impl_;
    };

    class SweepCallback;
    class RayCallback;
    class RefreshCallback;

    Impl();
    ~Impl();

    // --- records -------------------------------------------------------------------------------

    const GameObject& OwnerOf(const btCollisionObject& object) const {
        const int slot = object.getUserIndex();
        return object.getUserIndex2() == BODY_OBJECT ? bodies[slot].component->GetGameObject()
                                                     : colliders[slot].component->GetGameObject();
    }

    std::uint32_t BodyOf(const btCollisionObject& object) const {
        const auto slot = static_cast<std::uint32_t>(object.getUserIndex());
        return object.getUserIndex2() == BODY_OBJECT ? slot : colliders[slot].body;
    }

    // Whether the object moved (or changed shape) for the coming step, so that its pairs need a
    // look; a dynamic body always may have.
    bool Moved(const btCollisionObject& object) const {
        const int slot = object.getUserIndex();
        if (object.getUserIndex2() != BODY_OBJECT) return colliders[slot].movedStep == nextStep;
        const BodyRecord& body = bodies[slot];
        return !body.settings.isKinematic || body.movedStep == nextStep;
    }

    const LayerBits& BitsOf(const btCollisionObject& object) const {
        const int slot = object.getUserIndex();
        return object.getUserIndex2() == BODY_OBJECT ? bodies[slot].bits : colliders[slot].bits;
    }

    bool MayTouch(const btCollisionObject& x, const btCollisionObject& y) const {
        // The layers first: they turn most pairs down, at the cost of a few loads.
        const LayerBits& bx = BitsOf(x);
        const LayerBits& by = BitsOf(y);
        if ((bx.meets & by.layers) == 0) return false;
        if ((bx.touches & by.layers) == 0 && x.hasContactResponse() && y.hasContactResponse()) return false;
        auto isStatic = [&](const btCollisionObject& object) {
            if (object.getUserIndex2() == BODY_OBJECT) return false;
            const ColliderRecord& record = colliders[object.getUserIndex()];
            return record.body == NONE && !record.moving;
        };
        auto hasShape = [&](const btCollisionObject& object) {
            return object.getUserIndex2() != BODY_OBJECT || !bodies[object.getUserIndex()].members.empty();
        };
        if (!hasShape(x) || !hasShape(y)) return false;
        if (isStatic(x) && isStatic(y)) return false;
        if (&OwnerOf(x) == &OwnerOf(y)) return false;
        const std::uint32_t body = BodyOf(x);
        return body == NONE || body != BodyOf(y);
    }

    // The collider behind a part of a Bullet object: the object itself, or one of a body's
    // members (a compound's child index, as contact points and ray hits name it).
    std::uint32_t Resolve(const btCollisionObject& object, int part) const {
        const auto slot = static_cast<std::uint32_t>(object.getUserIndex());
        if (object.getUserIndex2() == COLLIDER_OBJECT) return slot;
        if (object.getUserIndex2() != BODY_OBJECT) return NONE;
        const BodyRecord& body = bodies[slot];
        if (body.members.size() == 1) return body.members.front();
        if (!body.compound || part < 0 || part >= body.compound->getNumChildShapes()) return NONE;
        return static_cast<std::uint32_t>(body.compound->getChildShape(part)->getUserIndex());
    }

    std::uint32_t FindBody(const Collider& collider) const;
    bool IsMember(const Collider& collider, bool trigger, std::uint32_t body) const;
    void ReattachBelow(const Transform& node);
    template <class Record, class... Lists>
    static void Reset(Record& record, Lists... lists);
    Ref<RigidBody> BodyRef(std::uint32_t body) const { return body == NONE ? nullptr : bodies[body].component; }

    // --- taking up the scene -------------------------------------------------------------------

    void Detach(BodyRecord& body);
    void Place(std::uint32_t slot, Vec3 position, const Quat& rotation, const ScaledShape& shape);
    void Enter(btCollisionObject& object, const LayerBits& bits);
    void Withdraw(btCollisionObject& object);
    void PlaceOnLayer(ColliderRecord& record);
    void Unplace(std::uint32_t slot);
    void SyncCollider(std::uint32_t slot);
    void Rebuild(BodyRecord& body, Vec3 position, const Quat& rotation);
    void SyncBody(BodyRecord& body, float deltaTime, bool stepping);
    static void SetKinematicVelocity(btRigidBody& rigid, const btTransform& from, const btTransform& to,
                                     float deltaTime, bool turned);
    void TakeUpScene(float deltaTime, bool stepping);

    // The walks over every record wait mostly on the memory of the components, transforms and
    // Bullet bodies the records point to: asking for that of a record some places ahead hides
    // most of the wait. The components and transforms are asked for first; a Bullet body only
    // once its transform, there by then, shows that it moved.
    static constexpr std::uint32_t PREFETCH_DISTANCE = 8;
    static void Prefetch(const void* address);
    template <class Record>
    static void PrefetchAhead(SlotMap<Record>& records, std::uint32_t slot);

    // --- sweeps --------------------------------------------------------------------------------

    void SweepFastBodies(float deltaTime);

    // --- the step ------------------------------------------------------------------------------

    void Simulate(float deltaTime);
    void WritePosesBack();
    void RefreshMovedContacts();

    bool Refreshes(const btBroadphaseProxy& proxy) const {
        const auto& object = *static_cast<const btCollisionObject*>(proxy.m_clientObject);
        const int slot = object.getUserIndex();
        return object.getUserIndex2() == BODY_OBJECT ? bodies[slot].refresh : colliders[slot].refresh;
    }

    // --- contacts and notices ------------------------------------------------------------------

    std::uint32_t FindContact(std::uint32_t x, std::uint32_t y) const;
    static Links& LinksOf(Contact& contact, std::uint32_t collider);
    static const Links& LinksOf(const Contact& contact, std::uint32_t collider);
    void Link(std::uint32_t slot, std::uint32_t collider);
    void Unlink(std::uint32_t slot, std::uint32_t collider);
    void Touch(std::uint32_t first, std::uint32_t second, const btManifoldPoint& point);
    void EraseContact(std::uint32_t slot);
    bool StayHeard(const Contact& contact) const;
    void FindContacts();
    static Notice NoticeOf(bool trigger, Phase phase);
    static void Tell(const Ref<Collider>& self, const Ref<Collider>& other, const Ref<RigidBody>& otherBody,
                     const Contact& contact, float normalSign, Phase phase);
    void Deliver(const Contact& contact, SlotHandle handle, Phase phase);
    void SendNotices();
    void EndContactsOf(std::uint32_t slot, bool notify);

    // --- state ---------------------------------------------------------------------------------

    Vec3 gravity{0, DEFAULT_GRAVITY_Y, 0};
    LayerMatrix layers;
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{&configuration, *this};
    LayeredBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter{*this};
    btEmptyShape emptyShape;  // the shape of a body without solid colliders

    SlotMap<ColliderRecord> colliders;
    SlotMap<BodyRecord> bodies;
    std::uint32_t nextSerial = 1;
    std::uint32_t nextStep = 1;  // the step that comes next; moves between steps count for it

    // The bodies of this step that Bullet moves or MovePosition moved, in the order of their
    // slots: the later walks of the step need no others.
    std::vector<std::uint32_t> movers;

    SlotMap<Contact> contacts;           // touching as of the last step
    std::vector<PendingNotice> notices;  // this step's, until they are sent
};

}  // namespace platform
