// PhysicsWorld over Bullet. Sections: conversions and shapes; the records of colliders and
// bodies; taking up the scene (placing, following transforms, rebuilding bodies); sweeps of fast
// dynamic bodies; the step and writing poses back; contacts and notices; ray casts.
//
// Every collider has a record, and so has every rigid body. A solid collider on the object of a
// registered body is a member of it: the body's Bullet shape is made of its members' shapes
// (one member directly, with the body's origin at that shape's centre; more as a compound).
// Every other collider is a Bullet collision object of its own that is put where its transform
// says every step. Records are identified by slot; Bullet objects carry their slot and kind in
// their user indices.
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SlotMap.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayeredBroadphase.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {
namespace {

constexpr float DEFAULT_GRAVITY_Y = -9.81f;
// A swept body stops this far short of what it would hit: inside the contact offset, so that it
// counts as touching, and outside the surface, so that the solver does not have to push it out.
constexpr float SWEEP_SKIN = 0.005f;
// Bodies that move less than this in a step are left to the solver's contacts alone.
constexpr float SWEEP_MINIMUM_MOTION = 0.01f;
constexpr float BOX_MARGIN = 0.04f;  // Bullet's usual margin; it lies inside the box
constexpr float ANGULAR_DAMPING = 0.05f;
constexpr float MINIMUM_MASS = 1e-3f;
constexpr float LONGEST_RAY = 1e6f;  // what an unbounded ray is cut to

constexpr std::uint32_t NONE = 0xffffffffu;
constexpr int COLLIDER_OBJECT = 1;  // user index 2 of a Bullet object: which kind of record
constexpr int BODY_OBJECT = 2;

btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBullet(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat FromBullet(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}; }
btTransform MakePose(Vec3 position, const Quat& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
// The pose of a shape whose centre lies `center` from its object's origin, in the object's
// rotated frame, for an object at this position and rotation.
btTransform ShapePose(Vec3 position, const Quat& rotation, Vec3 center) {
    return MakePose(position + rotation * center, rotation);
}

// Calling each shape's own function (rather than a virtual one) also links its file, and with it
// its type registration, into every program that has an engine.
ScaledShape ScaledShapeOf(const Collider& collider, Vec3 lossyScale) {
    switch (collider.Shape()) {
        case ColliderShape::Box:
            return static_cast<const BoxCollider&>(collider).Scaled(lossyScale);
        case ColliderShape::Sphere:
            return static_cast<const SphereCollider&>(collider).Scaled(lossyScale);
        case ColliderShape::Capsule:
            return static_cast<const CapsuleCollider&>(collider).Scaled(lossyScale);
    }
    return {};
}

std::unique_ptr<btCollisionShape> MakeBulletShape(const ScaledShape& shape) {
    switch (shape.kind) {
        case ColliderShape::Box: {
            auto box = std::make_unique<btBoxShape>(ToBullet(shape.extents));
            const float thinnest = std::min({shape.extents.x, shape.extents.y, shape.extents.z});
            box->setMargin(std::min(BOX_MARGIN, 0.5f * thinnest));
            return box;
        }
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(shape.extents.x);
        case ColliderShape::Capsule:
            return std::make_unique<btCapsuleShape>(shape.extents.x, 2.0f * shape.extents.y);
    }
    return nullptr;
}

// The Bullet shape of the collider in `slot`. It carries the slot, through which contact points
// and ray hits on a compound's children find their collider.
std::unique_ptr<btCollisionShape> MakeShape(const ScaledShape& shape, std::uint32_t slot) {
    std::unique_ptr<btCollisionShape> made = MakeBulletShape(shape);
    made->setUserIndex(static_cast<int>(slot));
    return made;
}

}  // namespace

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
        Collider* component = nullptr;  // null: a free slot
        const Transform* transform = nullptr;  // its object's
        std::uint32_t serial = 0;       // order of joining; orders the notices
        bool placed = false;            // in Bullet: as a member of its body or on its own
        bool member = false;
        bool trigger = false;           // as placed
        std::string layerName;          // as placed
        std::int32_t layer = 0;         // the layer it was placed on
        LayerBits bits;
        bool moving = false;        // a collider without a body whose object has moved
        std::uint32_t body = NONE;  // the body it moves with (its object's or an ancestor's)
        ScaledShape shape;          // as placed
        std::unique_ptr<btCollisionShape> btShape;
        std::unique_ptr<btCollisionObject> object;  // when not a member
        Vec3 position{0};                           // the object's pose as last taken up
        Quat rotation = IDENTITY_ROTATION;
        std::uint32_t movedStep = 0;  // the step its object last moved or changed shape for
        bool refresh = false;         // its contacts are looked at again after the step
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
        bool written = false;  // its pose went to its transform in this step
        bool refresh = false;  // its contacts are looked at again after the step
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
        bool entering = true;       // its Enter is still to be queued
        std::uint32_t seen = 0;     // the step that last found the two touching
        float distance = 0;         // of its deepest point in that step
        Vec3 point{0};
        Vec3 normal{0};  // from b toward a
        // The sides that heard its Enter (1: a, 2: b); only they hear its Stay and Exit, so a
        // contact ended while its Enter was still on its way is all or nothing for each side.
        std::uint8_t told = 0;
    };

    struct PendingNotice {
        Contact contact;   // as it was when the notice was queued: an Exit's contact is gone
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

    // Finds what a dynamic body's convex shape would hit on its way through one step.
    class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
    public:
        SweepCallback(const Impl& impl, const btCollisionObject& self, const btVector3& motion)
            : ClosestConvexResultCallback(btVector3(0, 0, 0), motion), impl_(impl), self_(self), motion_(motion) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto& other = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return &other != &self_ && other.hasContactResponse() && impl_.MayTouch(self_, other);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
            // Already touching: the solver keeps those two apart.
            if (result.m_hitFraction <= 0) return 1;
            const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                        : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                              result.m_hitNormalLocal;
            if (normal.dot(motion_) >= 0) return 1;  // moving away from it or along it
            return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
        }

    private:
        const Impl& impl_;
        const btCollisionObject& self_;
        btVector3 motion_;
    };

    class RayCallback final : public btCollisionWorld::ClosestRayResultCallback {
    public:
        RayCallback(const Impl& impl, const btVector3& from, const btVector3& to, LayerMask mask, TriggerQuery triggers)
            : ClosestRayResultCallback(from, to), impl_(impl), mask_(mask), triggers_(triggers) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return triggers_ == TriggerQuery::Collide || object.hasContactResponse();
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            // A body's members may lie on different layers: the part that was hit decides.
            const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            const std::uint32_t slot = impl_.Resolve(*result.m_collisionObject, part);
            if (slot == NONE || (mask_ & LayerBit(impl_.colliders[slot].layer)) == 0)
                return m_closestHitFraction;
            hitCollider = slot;
            return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
        }
        std::uint32_t hitCollider = NONE;

    private:
        const Impl& impl_;
        LayerMask mask_;
        TriggerQuery triggers_;
    };

    // Runs the narrow phase again for the pairs of objects that moved after Bullet looked at them.
    class RefreshCallback final : public btOverlapCallback {
    public:
        explicit RefreshCallback(Impl& impl) : impl_(impl) {}
        bool processOverlap(btBroadphasePair& pair) override {
            if (impl_.Refreshes(*pair.m_pProxy0) || impl_.Refreshes(*pair.m_pProxy1))
                impl_.dispatcher.getNearCallback()(pair, impl_.dispatcher, impl_.world.getDispatchInfo());
            return false;  // keep the pair
        }

    private:
        Impl& impl_;
    };

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(ToBullet(gravity));
        world.setForceUpdateAllAabbs(false);  // see Enter: what sleeps, this world updates itself
    }

    ~Impl() {
        // Bullet's world touches every object still in it when it goes; take them out first.
        for (auto [handle, record] : bodies) Detach(record);
        for (auto [handle, record] : colliders)
            if (record.object) Withdraw(*record.object);
    }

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

    // The registered body that a collider moves with: its own object's, else the nearest
    // ancestor's.
    std::uint32_t FindBody(const Collider& collider) const {
        for (const Transform* node = &collider.GetTransform(); node; node = node->Parent()) {
            const RigidBody* body = node->GetGameObject().GetComponent<RigidBody>();
            if (body && body->record_) return body->record_.slot;
        }
        return NONE;
    }

    // A solid collider on the object of the body it moves with is part of that body's shape.
    bool IsMember(const Collider& collider, bool trigger, std::uint32_t body) const {
        return body != NONE && !trigger && &bodies[body].component->GetGameObject() == &collider.GetGameObject();
    }

    Ref<RigidBody> BodyRef(std::uint32_t body) const { return body == NONE ? nullptr : bodies[body].component; }

    // --- taking up the scene -------------------------------------------------------------------

    // Takes a body out of Bullet until its shape is rebuilt (its members changed).
    void Detach(BodyRecord& body) {
        if (body.inWorld) {
            if (body.sleeper)
                Withdraw(*body.body);
            else
                world.removeRigidBody(body.body.get());
        }
        body.inWorld = false;
    }

    void Place(std::uint32_t slot, Vec3 position, const Quat& rotation, const ScaledShape& shape) {
        ColliderRecord& record = colliders[slot];
        const Collider& collider = *record.component;
        record.shape = shape;
        record.btShape = MakeShape(shape, slot);
        record.trigger = collider.isTrigger;
        PlaceOnLayer(record);
        record.body = FindBody(collider);
        record.member = IsMember(collider, record.trigger, record.body);
        record.position = position;
        record.rotation = rotation;
        record.moving = false;
        record.placed = true;
        if (record.body != NONE) bodies[record.body].attached.push_back(slot);
        if (record.member) {
            BodyRecord& body = bodies[record.body];
            body.members.push_back(slot);
            Detach(body);
            return;
        }
        record.object = std::make_unique<btCollisionObject>();
        record.object->setCollisionShape(record.btShape.get());
        record.object->setUserIndex(static_cast<int>(slot));
        record.object->setUserIndex2(COLLIDER_OBJECT);
        record.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                         (record.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        // Bullet leaves sleeping objects out of its own walks; this world updates their bounds
        // itself whenever it moves them.
        record.object->forceActivationState(ISLAND_SLEEPING);
        record.object->setWorldTransform(ShapePose(position, rotation, shape.center));
        record.movedStep = nextStep;
        Enter(*record.object, record.bits);
    }

    // What sleeps in Bullet (colliders and kinematic bodies) lives in its broadphase alone, out
    // of the world's list of objects: the walks over that list in every step pass none of it,
    // while pairs, ray casts and sweeps find it through the broadphase. This world moves it and
    // updates its bounds itself.
    void Enter(btCollisionObject& object, const LayerBits& bits) {
        btVector3 low, high;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
        object.setBroadphaseHandle(broadphase.createProxy(low, high, object.getCollisionShape()->getShapeType(),
                                                          &object, static_cast<int>(bits.layers),
                                                          static_cast<int>(bits.meets), &dispatcher));
    }

    void Withdraw(btCollisionObject& object) {
        btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        if (!proxy) return;
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        broadphase.destroyProxy(proxy, &dispatcher);
        object.setBroadphaseHandle(nullptr);
    }

    void PlaceOnLayer(ColliderRecord& record) {
        const Collider& collider = *record.component;
        record.layerName = collider.layer;
        record.layer = collider.layer.empty() ? 0 : layers.Find(collider.layer);
        if (record.layer < 0) {
            Log::Error("{0}: no collision layer is named \"{1}\"; the collider is put on layer 0",
                       collider.GetGameObject().Name(), collider.layer);
            record.layer = 0;
        }
        record.bits = {LayerBit(record.layer), layers.Meets(record.layer), layers.Touches(record.layer)};
    }

    void Unplace(std::uint32_t slot) {
        ColliderRecord& record = colliders[slot];
        if (!record.placed) return;
        if (record.body != NONE) std::erase(bodies[record.body].attached, slot);
        if (record.member) {
            BodyRecord& body = bodies[record.body];
            std::erase(body.members, slot);
            Detach(body);
        } else if (record.object) {
            Withdraw(*record.object);
            record.object.reset();
        }
        record.placed = false;
        record.member = false;
        record.moving = false;
        record.body = NONE;
    }

    void SyncCollider(std::uint32_t slot) {
        ColliderRecord& record = colliders[slot];
        const Collider& collider = *record.component;
        const Transform& transform = *record.transform;
        const ScaledShape shape = ScaledShapeOf(collider, transform.LossyScale());

        if (record.placed && (collider.isTrigger != record.trigger || collider.layer != record.layerName)) Unplace(slot);
        if (!record.placed) {
            Place(slot, transform.Position(), transform.Rotation(), shape);
            return;
        }
        if (record.member) {
            if (shape != record.shape) {
                BodyRecord& body = bodies[record.body];
                Detach(body);
                record.shape = shape;
                record.btShape = MakeShape(shape, slot);
            }
            return;  // the body takes up the pose
        }

        const Vec3 position = transform.Position();
        const Quat rotation = transform.Rotation();
        bool moved = position != record.position || rotation != record.rotation;
        if (shape != record.shape) {
            // The pairs' collision algorithms still point at the old shape until they are
            // cleaned out below, so it lives to the end of this block.
            const auto replaced = std::exchange(record.btShape, MakeShape(shape, slot));
            record.object->setCollisionShape(record.btShape.get());
            world.getPairCache()->cleanProxyFromPairs(record.object->getBroadphaseHandle(), &dispatcher);
            record.shape = shape;
            moved = true;
        }
        if (!moved) return;
        record.position = position;
        record.rotation = rotation;
        record.movedStep = nextStep;
        record.object->setWorldTransform(ShapePose(position, rotation, shape.center));
        if (record.body == NONE && !record.moving) {
            // No longer static: it may meet static colliders now, which Bullet only considers
            // for objects that join it.
            record.moving = true;
            Withdraw(*record.object);
            Enter(*record.object, record.bits);
            return;
        }
        world.updateSingleAabb(record.object.get());
    }

    // Builds the Bullet body from its members and settings, at the object's pose.
    void Rebuild(BodyRecord& body, Vec3 position, const Quat& rotation) {
        Detach(body);
        btRigidBody& rigid = *body.body;
        const BodySettings& settings = body.settings;

        btCollisionShape* shape = &emptyShape;
        body.compound.reset();
        body.offset = Vec3{0};
        body.bits = {};
        for (const std::uint32_t slot : body.members) {
            const LayerBits& member = colliders[slot].bits;
            body.bits = {body.bits.layers | member.layers, body.bits.meets | member.meets,
                         body.bits.touches | member.touches};
        }
        if (body.members.size() == 1) {
            const ColliderRecord& member = colliders[body.members.front()];
            shape = member.btShape.get();
            body.offset = member.shape.center;
        } else if (body.members.size() > 1) {
            body.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.members.size()));
            for (const std::uint32_t slot : body.members) {
                const ColliderRecord& member = colliders[slot];
                body.compound->addChildShape(MakePose(member.shape.center, IDENTITY_ROTATION), member.btShape.get());
            }
            shape = body.compound.get();
        }
        rigid.setCollisionShape(shape);

        int flags =
            rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (settings.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rigid.setCollisionFlags(flags);
        if (settings.isKinematic) {
            rigid.setMassProps(0, btVector3(0, 0, 0));
        } else {
            const float mass = std::max(settings.mass, MINIMUM_MASS);
            btVector3 inertia(0, 0, 0);
            if (!body.members.empty()) shape->calculateLocalInertia(mass, inertia);
            rigid.setMassProps(mass, inertia);
        }
        const bool turns = !settings.isKinematic && !settings.freezeRotation;
        rigid.setAngularFactor(turns ? 1.0f : 0.0f);
        if (!turns) rigid.setAngularVelocity(btVector3(0, 0, 0));
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(settings.useGravity && !settings.isKinematic ? ToBullet(gravity) : btVector3(0, 0, 0));
        rigid.setDamping(0, ANGULAR_DAMPING);
        // Both poses, so that a kinematic body's first step does not read as a move from the origin.
        const btTransform pose = ShapePose(position, rotation, body.offset);
        rigid.setCenterOfMassTransform(pose);
        rigid.setInterpolationWorldTransform(pose);
        rigid.updateInertiaTensor();
        // A kinematic body sleeps as the colliders do; a dynamic one is Bullet's to move.
        rigid.forceActivationState(settings.isKinematic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
        body.movedStep = nextStep;
        body.moving = false;
        // A kinematic body sleeps in the broadphase (see Enter); Bullet's solver still pushes
        // dynamic bodies with its velocity.
        body.sleeper = settings.isKinematic;
        if (body.sleeper)
            Enter(rigid, body.bits);
        else
            world.addRigidBody(&rigid, static_cast<int>(body.bits.layers), static_cast<int>(body.bits.meets));
        body.inWorld = true;
        body.position = position;
        body.rotation = rotation;
    }

    void SyncBody(BodyRecord& body, float deltaTime, bool stepping) {
        RigidBody& component = *body.component;
        const Transform& transform = *body.transform;
        const Vec3 position = transform.Position();
        const Quat rotation = transform.Rotation();

        const BodySettings settings{component.mass, component.isKinematic, component.useGravity,
                                    component.freezeRotation};
        if (settings != body.settings) {
            // A body that starts or stops being kinematic starts from rest.
            if (settings.isKinematic != body.settings.isKinematic) {
                body.body->setLinearVelocity(btVector3(0, 0, 0));
                body.body->setAngularVelocity(btVector3(0, 0, 0));
            }
            body.settings = settings;
            Detach(body);
        }
        if (!body.inWorld) Rebuild(body, position, rotation);

        const bool moves = stepping && component.hasMoveTarget_;
        if (stepping) component.hasMoveTarget_ = false;
        btRigidBody& rigid = *body.body;
        if (settings.isKinematic) {
            const Vec3 target = moves ? component.moveTarget_ : position;
            if (target != body.position || rotation != body.rotation) {
                const btTransform from = rigid.getWorldTransform();
                const btTransform to = ShapePose(target, rotation, body.offset);
                rigid.setWorldTransform(to);
                world.updateSingleAabb(&rigid);
                if (stepping) SetKinematicVelocity(rigid, from, to, deltaTime, rotation != body.rotation);
                body.moving = stepping;
                body.position = target;
                body.rotation = rotation;
                body.movedStep = nextStep;
            } else if (stepping && body.moving) {
                SetKinematicVelocity(rigid, rigid.getWorldTransform(), rigid.getWorldTransform(), deltaTime, false);
                body.moving = false;
            }
            body.writeBack = moves;
            return;
        }
        if (position != body.position || rotation != body.rotation) {
            // The transform was set directly: a jump, keeping the velocity.
            rigid.setCenterOfMassTransform(ShapePose(position, rotation, body.offset));
            body.position = position;
            body.rotation = rotation;
        }
        if (moves) {
            body.keptVelocity = rigid.getLinearVelocity();
            rigid.setLinearVelocity(ToBullet((component.moveTarget_ - position) / deltaTime));
            body.movedByVelocity = true;
        }
    }

    // The velocity with which a kinematic body pushes dynamic ones: that of its move in this step.
    // (Bullet would work it out for every kinematic body in every step; it sleeps instead.)
    static void SetKinematicVelocity(btRigidBody& rigid, const btTransform& from, const btTransform& to,
                                     float deltaTime, bool turned) {
        btVector3 linear = (to.getOrigin() - from.getOrigin()) / deltaTime;
        btVector3 angular(0, 0, 0);
        if (turned) btTransformUtil::calculateVelocity(from, to, deltaTime, linear, angular);
        rigid.setLinearVelocity(linear);
        rigid.setAngularVelocity(angular);
        rigid.setInterpolationWorldTransform(to);
        rigid.setInterpolationLinearVelocity(linear);
        rigid.setInterpolationAngularVelocity(angular);
    }

    // Brings Bullet up to the scene: new and changed colliders and bodies, and every pose. With
    // stepping false (a query between steps) MovePosition targets wait for the step.
    void TakeUpScene(float deltaTime, bool stepping) {
        for (auto [handle, record] : colliders) {
            PrefetchAhead(colliders, handle.slot);
            if (record.component) SyncCollider(handle.slot);
        }
        if (stepping) movers.clear();
        for (auto [handle, body] : bodies) {
            PrefetchAhead(bodies, handle.slot);
            SyncBody(body, deltaTime, stepping);
            if (stepping && body.inWorld && (!body.settings.isKinematic || body.writeBack))
                movers.push_back(handle.slot);
        }
    }

    // The walks over every record wait mostly on the memory of the components, transforms and
    // Bullet bodies the records point to: asking for that of a record some places ahead hides
    // most of the wait. The components and transforms are asked for first; a Bullet body only
    // once its transform, there by then, shows that it moved.
    static constexpr std::uint32_t PREFETCH_DISTANCE = 8;
    static void Prefetch(const void* address) {
        if (!address) return;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
        // GCC leaves __builtin_prefetch out of these walks.
        asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
        __builtin_prefetch(address);
#endif
    }
    template <class Record>
    static void PrefetchAhead(SlotMap<Record>& records, std::uint32_t slot) {
        if (records.HandleAt(slot + 2 * PREFETCH_DISTANCE)) {
            const Record& far = records[slot + 2 * PREFETCH_DISTANCE];
            Prefetch(far.component);
            Prefetch(far.transform);
        }
        if constexpr (std::is_same_v<Record, BodyRecord>) {
            if (!records.HandleAt(slot + PREFETCH_DISTANCE)) return;
            const Record& near = records[slot + PREFETCH_DISTANCE];
            if (!near.transform || near.transform->LocalPosition() == near.position) return;
            const auto* rigid = reinterpret_cast<const char*>(near.body.get());
            for (std::size_t line = 0; line < sizeof(btRigidBody); line += 64) Prefetch(rigid + line);
        }
    }

    // A body came: the colliders of its object and below are placed again, to move with it.
    void ReattachBelow(const Transform& node) {
        for (const auto& component : node.GetGameObject().Components()) {
            const auto* collider = dynamic_cast<const Collider*>(component.get());
            if (collider && collider->record_) Unplace(collider->record_.slot);
        }
        for (std::size_t i = 0; i < node.ChildCount(); ++i) ReattachBelow(*node.GetChild(i));
    }

    // Clears a record for its next user; the lists keep their room.
    template <class Record, class... Lists>
    static void Reset(Record& record, Lists... lists) {
        Record fresh;
        ((fresh.*lists = std::move(record.*lists), (fresh.*lists).clear()), ...);
        record = std::move(fresh);
    }

    // --- sweeps --------------------------------------------------------------------------------

    // Slows each fast dynamic body down so that within this step it comes no closer to the first
    // solid thing in its way than SWEEP_SKIN; only the part of its velocity toward that thing
    // changes, so it still slides along a wall.
    void SweepFastBodies(float deltaTime) {
        bool boundsFresh = false;
        for (const std::uint32_t slot : movers) {
            BodyRecord& body = bodies[slot];
            if (body.settings.isKinematic || body.members.empty()) continue;
            btRigidBody& rigid = *body.body;
            const btVector3 velocity = rigid.getLinearVelocity() + rigid.getGravity() * deltaTime;
            const btVector3 motion = velocity * deltaTime;
            if (motion.length() < SWEEP_MINIMUM_MOTION) continue;
            if (!boundsFresh) {
                world.updateAabbs();
                boundsFresh = true;
            }

            btScalar nearest = 1;
            btVector3 normal(0, 0, 0);
            for (const std::uint32_t memberSlot : body.members) {
                const ColliderRecord& member = colliders[memberSlot];
                const btTransform local = body.members.size() == 1 ? btTransform::getIdentity()
                                                                   : MakePose(member.shape.center, IDENTITY_ROTATION);
                const btTransform from = rigid.getWorldTransform() * local;
                btTransform to = from;
                to.setOrigin(from.getOrigin() + motion);
                SweepCallback sweep(*this, rigid, motion);
                world.convexSweepTest(static_cast<const btConvexShape*>(member.btShape.get()), from, to, sweep, 0);
                if (sweep.hasHit() && sweep.m_closestHitFraction < nearest) {
                    nearest = sweep.m_closestHitFraction;
                    normal = sweep.m_hitNormalWorld;
                }
            }
            if (nearest >= 1 || normal.length2() <= 0) continue;
            normal.normalize();
            const btScalar approach = -velocity.dot(normal);  // speed toward the obstacle
            if (approach <= 0) continue;
            const btScalar gap = nearest * approach * deltaTime;
            const btScalar allowed = std::max<btScalar>(gap - SWEEP_SKIN, 0) / deltaTime;
            if (approach > allowed) rigid.setLinearVelocity(rigid.getLinearVelocity() + normal * (approach - allowed));
        }
    }

    // --- the step ------------------------------------------------------------------------------

    void WritePosesBack() {
        for (const std::uint32_t slot : movers) {
            BodyRecord& body = bodies[slot];
            Transform& transform = *body.transform;
            if (body.settings.isKinematic) {
                if (body.writeBack) {
                    transform.SetPosition(body.position);
                    body.position = transform.Position();
                    body.writeBack = false;
                    body.written = true;
                }
                continue;
            }
            btRigidBody& rigid = *body.body;
            if (body.movedByVelocity) {
                rigid.setLinearVelocity(body.keptVelocity);
                body.movedByVelocity = false;
            }
            const btTransform& pose = rigid.getWorldTransform();
            const Quat rotation = FromBullet(pose.getRotation());
            transform.SetPosition(FromBullet(pose.getOrigin()) - rotation * body.offset);
            if (!body.settings.freezeRotation) transform.SetRotation(rotation);
            // What the transform reads back, so that the next step sees no jump.
            body.position = transform.Position();
            body.rotation = transform.Rotation();
            body.written = true;
        }
    }

    bool Refreshes(const btBroadphaseProxy& proxy) const {
        const auto& object = *static_cast<const btCollisionObject*>(proxy.m_clientObject);
        const int slot = object.getUserIndex();
        return object.getUserIndex2() == BODY_OBJECT ? bodies[slot].refresh : colliders[slot].refresh;
    }

    // Bullet finds contacts before it moves dynamic bodies. So that the notices tell where
    // everything stands after the step, the bodies whose poses were written back, and the
    // colliders that follow them on objects of their own, are looked at once more.
    void RefreshMovedContacts() {
        bool any = false;
        for (const std::uint32_t slot : movers) {
            BodyRecord& body = bodies[slot];
            if (!body.written) continue;
            body.refresh = true;
            world.updateSingleAabb(body.body.get());
            any = true;
        }
        if (!any) return;
        for (const std::uint32_t slot : movers) {
            if (!bodies[slot].written) continue;
            for (const std::uint32_t attached : bodies[slot].attached) {
                ColliderRecord& record = colliders[attached];
                if (!record.object) continue;
                const Transform& transform = *record.transform;
                const Vec3 position = transform.Position();
                const Quat rotation = transform.Rotation();
                if (position == record.position && rotation == record.rotation) continue;
                record.position = position;
                record.rotation = rotation;
                record.object->setWorldTransform(ShapePose(position, rotation, record.shape.center));
                world.updateSingleAabb(record.object.get());
                record.movedStep = nextStep;
                record.refresh = true;
            }
        }
        RefreshCallback refresh(*this);
        world.getPairCache()->processAllOverlappingPairs(&refresh, &dispatcher);
        for (const std::uint32_t slot : movers) {
            BodyRecord& body = bodies[slot];
            if (!body.written) continue;
            body.refresh = body.written = false;
            for (const std::uint32_t attached : body.attached) colliders[attached].refresh = false;
        }
    }

    void Simulate(float deltaTime) {
        if (deltaTime <= 0 || (colliders.Size() == 0 && bodies.Size() == 0 && contacts.Size() == 0)) return;
        TakeUpScene(deltaTime, true);
        SweepFastBodies(deltaTime);
        world.stepSimulation(deltaTime, 0, deltaTime);
        WritePosesBack();
        RefreshMovedContacts();
        FindContacts();
        ++nextStep;
    }

    // --- contacts and notices ------------------------------------------------------------------

    // The contact of two colliders, if there is one: looked for among the contacts of the one
    // that has fewer.
    std::uint32_t FindContact(std::uint32_t x, std::uint32_t y) const {
        const bool fewer = colliders[x].contactCount <= colliders[y].contactCount;
        const std::uint32_t self = fewer ? x : y;
        const std::uint32_t other = fewer ? y : x;
        for (std::uint32_t slot = colliders[self].firstContact; slot != NONE;) {
            const Contact& contact = contacts[slot];
            if (contact.x == other || contact.y == other) return slot;
            slot = LinksOf(contact, self).next;
        }
        return NONE;
    }

    static Links& LinksOf(Contact& contact, std::uint32_t collider) {
        return contact.x == collider ? contact.ofX : contact.ofY;
    }
    static const Links& LinksOf(const Contact& contact, std::uint32_t collider) {
        return contact.x == collider ? contact.ofX : contact.ofY;
    }

    void Link(std::uint32_t slot, std::uint32_t collider) {
        ColliderRecord& record = colliders[collider];
        Links& links = LinksOf(contacts[slot], collider);
        links = {NONE, record.firstContact};
        if (record.firstContact != NONE) LinksOf(contacts[record.firstContact], collider).previous = slot;
        record.firstContact = slot;
        ++record.contactCount;
    }

    void Unlink(std::uint32_t slot, std::uint32_t collider) {
        ColliderRecord& record = colliders[collider];
        const Links links = LinksOf(contacts[slot], collider);
        if (links.previous != NONE)
            LinksOf(contacts[links.previous], collider).next = links.next;
        else
            record.firstContact = links.next;
        if (links.next != NONE) LinksOf(contacts[links.next], collider).previous = links.previous;
        --record.contactCount;
    }

    // A point of a manifold where two colliders touch: the deepest of the step counts.
    void Touch(std::uint32_t first, std::uint32_t second, const btManifoldPoint& point) {
        const bool swapped = colliders[first].serial > colliders[second].serial;
        const std::uint32_t x = swapped ? second : first;
        const std::uint32_t y = swapped ? first : second;
        std::uint32_t slot = FindContact(x, y);
        if (slot == NONE) {
            slot = contacts.Insert().slot;
            Contact& made = contacts[slot];
            const ColliderRecord& a = colliders[x];
            const ColliderRecord& b = colliders[y];
            made = {};
            made.x = x;
            made.y = y;
            made.key = (std::uint64_t{a.serial} << 32) | b.serial;
            made.a = a.component;
            made.b = b.component;
            made.bodyA = BodyRef(a.body);
            made.bodyB = BodyRef(b.body);
            made.trigger = a.trigger || b.trigger;
            Link(slot, x);
            Link(slot, y);
        }
        Contact& contact = contacts[slot];
        if (contact.seen == nextStep && contact.distance <= point.getDistance()) return;
        contact.seen = nextStep;
        contact.distance = point.getDistance();
        contact.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from its body 1 toward its body 0.
        contact.normal = FromBullet(point.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
    }

    void EraseContact(std::uint32_t slot) {
        Unlink(slot, contacts[slot].x);
        Unlink(slot, contacts[slot].y);
        contacts.Erase(contacts.HandleAt(slot));
    }

    // Whether a side that heard the contact's Enter has a component that hears its Stay: if not,
    // the Stay costs nothing.
    bool StayHeard(const Contact& contact) const {
        const NoticeMask stay = NoticeBit(NoticeOf(contact.trigger, Phase::Stay));
        const auto hears = [&](std::uint8_t side, std::uint32_t slot) {
            return (contact.told & side) != 0 &&
                   (colliders[slot].component->GetGameObject().ListenedNotices() & stay) != 0;
        };
        return hears(1, contact.x) || hears(2, contact.y);
    }

    // Pairs of colliders keep their contact from step to step: the step's manifolds mark what
    // touches, and only what began, ended or is heard to last makes a notice.
    void FindContacts() {
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
            for (int j = 0; j < manifold.getNumContacts(); ++j) {
                const btManifoldPoint& point = manifold.getContactPoint(j);
                if (point.getDistance() > CONTACT_OFFSET) continue;
                const std::uint32_t x = Resolve(*manifold.getBody0(), point.m_index0);
                const std::uint32_t y = Resolve(*manifold.getBody1(), point.m_index1);
                if (x != NONE && y != NONE && x != y) Touch(x, y, point);
            }
        }

        notices.clear();
        for (auto [handle, contact] : contacts) {
            if (contact.seen != nextStep) {
                notices.push_back({contact, handle, Phase::Exit});
                EraseContact(handle.slot);
                continue;
            }
            const bool trigger = colliders[contact.x].trigger || colliders[contact.y].trigger;
            if (contact.entering) {
                contact.entering = false;
                notices.push_back({contact, handle, Phase::Enter});
            } else if (trigger != contact.trigger) {
                // A collider turned into a trigger or back: the old kind of contact ends.
                notices.push_back({contact, handle, Phase::Exit});
                contact.trigger = trigger;
                contact.told = 0;
                notices.push_back({contact, handle, Phase::Enter});
            } else if (StayHeard(contact)) {
                notices.push_back({contact, handle, Phase::Stay});
            }
        }
        // In a fixed order: by the order in which the colliders joined (an Exit of a contact
        // that changed its kind before its new Enter).
        std::sort(notices.begin(), notices.end(), [](const PendingNotice& l, const PendingNotice& r) {
            return l.contact.key != r.contact.key ? l.contact.key < r.contact.key : l.phase > r.phase;
        });
    }

    static Notice NoticeOf(bool trigger, Phase phase) {
        return static_cast<Notice>((trigger ? 0 : 3) + static_cast<int>(phase));
    }

    // Tells the components of `self`'s object that hear this notice about `other`. Hooks may
    // destroy, deactivate or add anything, so every step re-checks what it is about to use.
    static void Tell(const Ref<Collider>& self, const Ref<Collider>& other, const Ref<RigidBody>& otherBody,
                     const Contact& contact, float normalSign, Phase phase) {
        const Collider* receiver = self.Get();
        if (!receiver) return;
        const NoticeMask notice = NoticeBit(NoticeOf(contact.trigger, phase));
        if ((receiver->GetGameObject().ListenedNotices() & notice) == 0) return;
        const ObjectHandle objectHandle = receiver->GetGameObject().Handle();
        const std::size_t count = receiver->GetGameObject().Components().size();
        for (std::size_t i = 0; i < count; ++i) {
            const auto* object = static_cast<const GameObject*>(Object::Lookup(objectHandle));
            Collider* otherCollider = other.Get();
            if (!object || !otherCollider || i >= object->Components().size()) return;
            Component& component = *object->Components()[i];
            if ((component.ImplementedNotices() & notice) == 0 || !Receives(component)) continue;
            if (contact.trigger) {
                TriggerNotice(component, phase, *otherCollider);
            } else {
                RigidBody* rigidBody = otherBody.Get();
                const Collision collision{otherCollider, rigidBody,
                                          rigidBody ? &rigidBody->GetGameObject() : &otherCollider->GetGameObject(),
                                          contact.point, contact.normal * normalSign};
                CollisionNotice(component, phase, collision);
            }
        }
    }

    // An Exit goes to the sides that heard the Enter; an Enter or Stay only while the contact
    // lasts as this kind, for a hook of the first side may have ended it.
    void Deliver(const Contact& contact, SlotHandle handle, Phase phase) {
        constexpr std::uint8_t SIDES[] = {1, 2};
        for (const std::uint8_t side : SIDES) {
            if (phase == Phase::Exit) {
                if ((contact.told & side) == 0) continue;
            } else {
                Contact* current = contacts.Get(handle);
                if (!current || current->trigger != contact.trigger) return;
                if (phase == Phase::Enter)
                    current->told |= side;
                else if ((current->told & side) == 0)
                    continue;
            }
            if (side == 1)
                Tell(contact.a, contact.b, contact.bodyB, contact, 1.0f, phase);
            else
                Tell(contact.b, contact.a, contact.bodyA, contact, -1.0f, phase);
        }
    }

    void SendNotices() {
        // Hooks may end contacts (which takes them out of `contacts` and sends their Exit at
        // once) but start none, so the step's list stays as it is while it is walked.
        for (std::size_t i = 0; i < notices.size(); ++i) {
            const PendingNotice notice = notices[i];
            Deliver(notice.contact, notice.handle, notice.phase);
        }
        notices.clear();
    }

    void EndContactsOf(std::uint32_t slot, bool notify) {
        // Exit hooks may end other contacts of the collider too; each round takes what is left.
        while (colliders[slot].firstContact != NONE) {
            const std::uint32_t ending = colliders[slot].firstContact;
            const SlotHandle handle = contacts.HandleAt(ending);
            const Contact ended = contacts[ending];
            EraseContact(ending);
            if (notify) Deliver(ended, handle, Phase::Exit);
        }
    }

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

    SlotMap<Contact> contacts;            // touching as of the last step
    std::vector<PendingNotice> notices;  // this step's, until they are sent
};

// --- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::Gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(Vec3 gravity) {
    impl_->gravity = gravity;
    impl_->world.setGravity(ToBullet(gravity));
    for (auto [handle, body] : impl_->bodies)
        if (body.inWorld && body.settings.useGravity && !body.settings.isKinematic)
            body.body->setGravity(ToBullet(gravity));
}

void PhysicsWorld::Simulate(float deltaTime) { impl_->Simulate(deltaTime); }

void PhysicsWorld::SendContactNotices() { impl_->SendNotices(); }

std::size_t PhysicsWorld::ContactCount() const { return impl_->contacts.Size(); }

std::size_t PhysicsWorld::CandidatePairCount() const {
    return static_cast<std::size_t>(impl_->world.getPairCache()->getNumOverlappingPairs());
}

const LayerMatrix& PhysicsWorld::Layers() const { return impl_->layers; }

void PhysicsWorld::SetLayers(LayerMatrix layers) {
    impl_->layers = std::move(layers);
    // Placed again at the next step, on their layers of the new matrix; the broadphase pairs them
    // up anew as they rejoin Bullet.
    for (auto [handle, record] : impl_->colliders) impl_->Unplace(handle.slot);
}

std::optional<RaycastHit> PhysicsWorld::RayCast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                                                TriggerQuery triggers) {
    const float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0) || layerMask == 0) return std::nullopt;
    const float reach = std::min(maxDistance, LONGEST_RAY);
    const Vec3 end = origin + direction / length * reach;

    impl_->TakeUpScene(0, false);
    impl_->world.updateAabbs();
    Impl::RayCallback ray(*impl_, ToBullet(origin), ToBullet(end), layerMask, triggers);
    impl_->world.rayTest(ToBullet(origin), ToBullet(end), ray);
    if (!ray.hasHit() || ray.hitCollider == NONE) return std::nullopt;
    RaycastHit hit;
    hit.point = FromBullet(ray.m_hitPointWorld);
    const Vec3 normal = FromBullet(ray.m_hitNormalWorld);
    hit.normal = glm::length(normal) > 0 ? glm::normalize(normal) : normal;
    hit.distance = ray.m_closestHitFraction * reach;
    hit.collider = impl_->colliders[ray.hitCollider].component;
    return hit;
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.record_) return;
    Impl& impl = *impl_;
    collider.record_ = impl.colliders.Insert();
    Impl::ColliderRecord& record = *impl.colliders.Get(collider.record_);
    record = {};
    record.component = &collider;
    record.transform = &collider.GetTransform();
    record.serial = impl.nextSerial++;
    collider.world_ = this;
}

void PhysicsWorld::Remove(Collider& collider, bool notify) {
    if (!collider.record_) return;
    Impl& impl = *impl_;
    const SlotHandle handle = collider.record_;
    impl.Unplace(handle.slot);
    // Out of the world for its Exit hooks, which may reach the world; the record stays, with
    // no component, until its contacts are over.
    impl.colliders[handle.slot].component = nullptr;
    collider.record_ = {};
    collider.world_ = nullptr;
    impl.EndContactsOf(handle.slot, notify);
    impl.colliders.Erase(handle);
}

void PhysicsWorld::Add(RigidBody& body) {
    if (body.record_) return;
    Impl& impl = *impl_;
    body.record_ = impl.bodies.Insert();
    const std::uint32_t slot = body.record_.slot;
    Impl::BodyRecord& record = impl.bodies[slot];
    Impl::Reset(record, &Impl::BodyRecord::members, &Impl::BodyRecord::attached);
    record.component = &body;
    record.transform = &body.GetTransform();
    record.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &impl.emptyShape));
    record.body->setUserIndex(static_cast<int>(slot));
    record.body->setUserIndex2(BODY_OBJECT);
    record.body->setLinearVelocity(ToBullet(body.velocity_));
    record.settings = {body.mass, body.isKinematic, body.useGravity, body.freezeRotation};
    body.world_ = this;
    impl.ReattachBelow(body.GetTransform());
}

void PhysicsWorld::Remove(RigidBody& body) {
    if (!body.record_) return;
    Impl& impl = *impl_;
    const std::uint32_t slot = body.record_.slot;
    Impl::BodyRecord& record = impl.bodies[slot];
    // Its colliders stay in the world, static or with another body, from the next step on.
    while (!record.attached.empty()) impl.Unplace(record.attached.back());
    impl.Detach(record);
    body.velocity_ = FromBullet(record.body->getLinearVelocity());
    record.body.reset();
    record.compound.reset();
    record.component = nullptr;
    impl.bodies.Erase(body.record_);
    body.record_ = {};
    body.world_ = nullptr;
}

RigidBody* PhysicsWorld::AttachedBody(const Collider& collider) const {
    const Impl::ColliderRecord* record = impl_->colliders.Get(collider.record_);
    if (!record) return nullptr;
    const std::uint32_t body = record->placed ? record->body : impl_->FindBody(collider);
    return body == NONE ? nullptr : impl_->bodies[body].component;
}

Vec3 PhysicsWorld::Velocity(const RigidBody& body) const {
    return FromBullet(impl_->bodies.Get(body.record_)->body->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(RigidBody& body, Vec3 velocity) {
    impl_->bodies.Get(body.record_)->body->setLinearVelocity(ToBullet(velocity));
}

bool PhysicsWorld::Receives(const Component& component) {
    return component.live_ && component.gameObject_->ActiveInHierarchy() && !component.gameObject_->IsDestroyPending();
}

void PhysicsWorld::TriggerNotice(Component& component, Phase phase, Collider& other) {
    switch (phase) {
        case Phase::Enter:
            component.OnTriggerEnter(other);
            break;
        case Phase::Stay:
            component.OnTriggerStay(other);
            break;
        case Phase::Exit:
            component.OnTriggerExit(other);
            break;
    }
}

void PhysicsWorld::CollisionNotice(Component& component, Phase phase, const Collision& collision) {
    switch (phase) {
        case Phase::Enter:
            component.OnCollisionEnter(collision);
            break;
        case Phase::Stay:
            component.OnCollisionStay(collision);
            break;
        case Phase::Exit:
            component.OnCollisionExit(collision);
            break;
    }
}

}  // namespace platform
