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
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>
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
// Pairs are chosen by PairFilter alone, so every object joins every group.
constexpr int FILTER_GROUP = btBroadphaseProxy::DefaultFilter;
constexpr int FILTER_MASK = btBroadphaseProxy::AllFilter;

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
    // Bullet keeps the contact points of a pair from step to step and only drops one when its
    // objects part along the contact's normal. That holds for pairs that push each other apart,
    // but a trigger, or a kinematic body passing through a static wall, would leave a stale
    // point behind that reads as touching long after the two have parted. Such pairs start
    // every look afresh.
    class Dispatcher final : public btCollisionDispatcher {
    public:
        explicit Dispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
            setNearCallback(&NearCallback);
        }

    private:
        static bool PushesApart(const btBroadphasePair& pair) {
            const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            return a.hasContactResponse() && b.hasContactResponse() &&
                   !(a.isStaticOrKinematicObject() && b.isStaticOrKinematicObject());
        }
        static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                 const btDispatcherInfo& info) {
            if (pair.m_algorithm && !PushesApart(pair)) {
                btManifoldArray& manifolds = static_cast<Dispatcher&>(dispatcher).manifolds_;
                manifolds.resize(0);
                pair.m_algorithm->getAllContactManifolds(manifolds);
                for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
            }
            defaultNearCallback(pair, dispatcher, info);
        }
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
        bool refresh = false;  // its contacts are looked at again after the step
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
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btCompoundShape> compound;  // with two or more members
        std::vector<std::uint32_t> members;         // collider slots, in the order they joined
        BodySettings settings;                      // as built
        LayerBits bits;                             // of its members, as built
        bool inWorld = false;                       // out of it until (re)built
        Vec3 offset{0};    // the Bullet body's origin from the object's, in the object's rotated frame
        Vec3 position{0};  // the object's pose as last taken up or written
        Quat rotation = IDENTITY_ROTATION;
        bool writeBack = false;        // a kinematic body moved by MovePosition this step
        bool movedByVelocity = false;  // a dynamic body moved by MovePosition this step
        btVector3 keptVelocity{0, 0, 0};
        bool written = false;  // its pose went to its transform in this step
        bool refresh = false;  // its contacts are looked at again after the step
    };

    struct Contact {
        std::uint64_t key = 0;  // serial of a, then serial of b
        Ref<Collider> a, b;     // a joined the world first
        Ref<RigidBody> bodyA, bodyB;
        bool trigger = false;
        float distance = 0;
        Vec3 point{0};
        Vec3 normal{0};  // from b toward a
        // The sides that heard its Enter (1: a, 2: b); only they hear its Stay and Exit, so a
        // contact ended while its Enter was still on its way is all or nothing for each side.
        std::uint8_t told = 0;
        std::uint32_t SerialA() const { return static_cast<std::uint32_t>(key >> 32); }
        std::uint32_t SerialB() const { return static_cast<std::uint32_t>(key); }
    };

    struct Notice {
        Contact contact;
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
    }

    ~Impl() {
        // Bullet's world touches every object still in it when it goes; take them out first.
        for (auto [handle, record] : bodies)
            if (record.inWorld) world.removeRigidBody(record.body.get());
        for (auto [handle, record] : colliders)
            if (record.object) world.removeCollisionObject(record.object.get());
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
        if (body.inWorld) world.removeRigidBody(body.body.get());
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
        record.object->forceActivationState(DISABLE_DEACTIVATION);
        record.object->setWorldTransform(ShapePose(position, rotation, shape.center));
        world.addCollisionObject(record.object.get(), FILTER_GROUP, FILTER_MASK);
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
        if (record.member) {
            BodyRecord& body = bodies[record.body];
            std::erase(body.members, slot);
            Detach(body);
        } else if (record.object) {
            world.removeCollisionObject(record.object.get());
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
        const Transform& transform = collider.GetTransform();
        const Vec3 position = transform.Position();
        const Quat rotation = transform.Rotation();
        const ScaledShape shape = ScaledShapeOf(collider, transform.LossyScale());

        if (record.placed && (collider.isTrigger != record.trigger || collider.layer != record.layerName)) Unplace(slot);
        if (!record.placed) {
            Place(slot, position, rotation, shape);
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
        record.object->setWorldTransform(ShapePose(position, rotation, shape.center));
        if (record.body == NONE && !record.moving) {
            // No longer static: it may meet static colliders now, which Bullet only considers
            // for objects that join it.
            record.moving = true;
            world.removeCollisionObject(record.object.get());
            world.addCollisionObject(record.object.get(), FILTER_GROUP, FILTER_MASK);
        }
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
        rigid.forceActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(&rigid, FILTER_GROUP, FILTER_MASK);
        body.inWorld = true;
        body.position = position;
        body.rotation = rotation;
    }

    void SyncBody(BodyRecord& body, float deltaTime, bool stepping) {
        RigidBody& component = *body.component;
        const Transform& transform = component.GetTransform();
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
            // Bullet derives the velocity that pushes dynamic bodies from the change of pose.
            const Vec3 target = moves ? component.moveTarget_ : position;
            if (target != body.position || rotation != body.rotation) {
                rigid.setWorldTransform(ShapePose(target, rotation, body.offset));
                body.position = target;
                body.rotation = rotation;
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

    // Brings Bullet up to the scene: new and changed colliders and bodies, and every pose. With
    // stepping false (a query between steps) MovePosition targets wait for the step.
    void TakeUpScene(float deltaTime, bool stepping) {
        if (attachmentsChanged) {
            attachmentsChanged = false;
            for (auto [handle, record] : colliders) {
                if (!record.placed) continue;
                const std::uint32_t body = FindBody(*record.component);
                const bool member = IsMember(*record.component, record.trigger, body);
                if (body != record.body || member != record.member) Unplace(handle.slot);
            }
        }
        for (auto [handle, record] : colliders) SyncCollider(handle.slot);
        for (auto [handle, body] : bodies) SyncBody(body, deltaTime, stepping);
    }

    // --- sweeps --------------------------------------------------------------------------------

    // Slows each fast dynamic body down so that within this step it comes no closer to the first
    // solid thing in its way than SWEEP_SKIN; only the part of its velocity toward that thing
    // changes, so it still slides along a wall.
    void SweepFastBodies(float deltaTime) {
        bool boundsFresh = false;
        for (auto [handle, body] : bodies) {
            if (!body.inWorld || body.settings.isKinematic || body.members.empty()) continue;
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
        for (auto [handle, body] : bodies) {
            if (!body.inWorld) continue;
            Transform& transform = body.component->GetTransform();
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
        for (auto [handle, body] : bodies) {
            if (!body.written) continue;
            body.refresh = true;
            world.updateSingleAabb(body.body.get());
            any = true;
        }
        if (!any) return;
        for (auto [handle, record] : colliders) {
            if (!record.object || record.body == NONE || !bodies[record.body].written) continue;
            const Transform& transform = record.component->GetTransform();
            const Vec3 position = transform.Position();
            const Quat rotation = transform.Rotation();
            if (position == record.position && rotation == record.rotation) continue;
            record.position = position;
            record.rotation = rotation;
            record.object->setWorldTransform(ShapePose(position, rotation, record.shape.center));
            world.updateSingleAabb(record.object.get());
            record.refresh = true;
        }
        RefreshCallback refresh(*this);
        world.getPairCache()->processAllOverlappingPairs(&refresh, &dispatcher);
        for (auto [handle, body] : bodies) body.refresh = body.written = false;
        for (auto [handle, record] : colliders) record.refresh = false;
    }

    void Simulate(float deltaTime) {
        if (deltaTime <= 0 || (colliders.Size() == 0 && bodies.Size() == 0 && contacts.empty())) return;
        TakeUpScene(deltaTime, true);
        SweepFastBodies(deltaTime);
        world.stepSimulation(deltaTime, 0, deltaTime);
        WritePosesBack();
        RefreshMovedContacts();
        FindContacts();
    }

    // --- contacts and notices ------------------------------------------------------------------

    // The step's touching pairs, compared with the last step's, give the step's notices.
    void FindContacts() {
        touching.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
            for (int j = 0; j < manifold.getNumContacts(); ++j) {
                const btManifoldPoint& point = manifold.getContactPoint(j);
                if (point.getDistance() > CONTACT_OFFSET) continue;
                const std::uint32_t x = Resolve(*manifold.getBody0(), point.m_index0);
                const std::uint32_t y = Resolve(*manifold.getBody1(), point.m_index1);
                if (x == NONE || y == NONE || x == y) continue;
                const bool swapped = colliders[x].serial > colliders[y].serial;
                const ColliderRecord& a = colliders[swapped ? y : x];
                const ColliderRecord& b = colliders[swapped ? x : y];
                Contact contact;
                contact.key = (std::uint64_t{a.serial} << 32) | b.serial;
                contact.a = a.component;
                contact.b = b.component;
                contact.bodyA = BodyRef(a.body);
                contact.bodyB = BodyRef(b.body);
                contact.trigger = a.trigger || b.trigger;
                contact.distance = point.getDistance();
                contact.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from its body 1 toward its body 0.
                contact.normal = FromBullet(point.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
                touching.push_back(contact);
            }
        }
        std::sort(touching.begin(), touching.end(), [](const Contact& l, const Contact& r) {
            return l.key != r.key ? l.key < r.key : l.distance < r.distance;
        });
        touching.erase(std::unique(touching.begin(), touching.end(),
                                   [](const Contact& l, const Contact& r) { return l.key == r.key; }),
                       touching.end());

        notices.clear();
        std::size_t before = 0;
        std::size_t now = 0;
        while (before < contacts.size() || now < touching.size()) {
            if (now == touching.size() || (before < contacts.size() && contacts[before].key < touching[now].key)) {
                notices.push_back({contacts[before++], Phase::Exit});
            } else if (before == contacts.size() || touching[now].key < contacts[before].key) {
                notices.push_back({touching[now++], Phase::Enter});
            } else {
                if (contacts[before].trigger != touching[now].trigger) {
                    // A collider turned into a trigger or back: the old kind of contact ends.
                    notices.push_back({contacts[before], Phase::Exit});
                    notices.push_back({touching[now], Phase::Enter});
                } else {
                    touching[now].told = contacts[before].told;
                    notices.push_back({touching[now], Phase::Stay});
                }
                ++before;
                ++now;
            }
        }
        contacts.swap(touching);
    }

    // The contact as it stands now, or null once it ended (or turned into the other kind).
    Contact* Current(const Contact& contact) {
        const auto found = std::lower_bound(contacts.begin(), contacts.end(), contact.key,
                                            [](const Contact& c, std::uint64_t key) { return c.key < key; });
        if (found == contacts.end() || found->key != contact.key || found->trigger != contact.trigger) return nullptr;
        return &*found;
    }

    // Tells the components of `self`'s object about `other`. Hooks may destroy, deactivate or
    // add anything, so every step re-checks what it is about to use.
    static void Tell(const Ref<Collider>& self, const Ref<Collider>& other, const Ref<RigidBody>& otherBody,
                     const Contact& contact, float normalSign, Phase phase) {
        const Collider* receiver = self.Get();
        if (!receiver) return;
        const ObjectHandle objectHandle = receiver->GetGameObject().Handle();
        const std::size_t count = receiver->GetGameObject().Components().size();
        for (std::size_t i = 0; i < count; ++i) {
            const auto* object = static_cast<const GameObject*>(Object::Lookup(objectHandle));
            Collider* otherCollider = other.Get();
            if (!object || !otherCollider || i >= object->Components().size()) return;
            Component& component = *object->Components()[i];
            if (!Receives(component)) continue;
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
    // lasts, for a hook of the first side may have ended it.
    void Deliver(const Contact& contact, Phase phase) {
        constexpr std::uint8_t SIDES[] = {1, 2};
        for (const std::uint8_t side : SIDES) {
            if (phase == Phase::Exit) {
                if ((contact.told & side) == 0) continue;
            } else {
                Contact* current = Current(contact);
                if (!current) return;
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
            const Notice notice = notices[i];
            Deliver(notice.contact, notice.phase);
        }
        notices.clear();
    }

    void EndContactsOf(std::uint32_t serial, bool notify) {
        for (;;) {
            const auto found = std::find_if(contacts.begin(), contacts.end(), [serial](const Contact& c) {
                return c.SerialA() == serial || c.SerialB() == serial;
            });
            if (found == contacts.end()) return;
            const Contact ended = *found;
            contacts.erase(found);
            if (notify) Deliver(ended, Phase::Exit);
        }
    }

    // --- state ---------------------------------------------------------------------------------

    Vec3 gravity{0, DEFAULT_GRAVITY_Y, 0};
    LayerMatrix layers;
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter{*this};
    btEmptyShape emptyShape;  // the shape of a body without solid colliders

    SlotMap<ColliderRecord> colliders;
    SlotMap<BodyRecord> bodies;
    std::uint32_t nextSerial = 1;
    bool attachmentsChanged = false;  // a body came or went: colliders may move with another one

    std::vector<Contact> contacts;  // touching as of the last step, by key
    std::vector<Contact> touching;  // this step's, while they are found
    std::vector<Notice> notices;    // this step's, until they are sent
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

std::size_t PhysicsWorld::ContactCount() const { return impl_->contacts.size(); }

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
    record.serial = impl.nextSerial++;
    collider.world_ = this;
}

void PhysicsWorld::Remove(Collider& collider, bool notify) {
    if (!collider.record_) return;
    Impl& impl = *impl_;
    const std::uint32_t slot = collider.record_.slot;
    const std::uint32_t serial = impl.colliders[slot].serial;
    impl.Unplace(slot);
    impl.colliders[slot] = {};
    impl.colliders.Erase(collider.record_);
    collider.record_ = {};
    collider.world_ = nullptr;
    impl.EndContactsOf(serial, notify);
}

void PhysicsWorld::Add(RigidBody& body) {
    if (body.record_) return;
    Impl& impl = *impl_;
    body.record_ = impl.bodies.Insert();
    const std::uint32_t slot = body.record_.slot;
    Impl::BodyRecord& record = impl.bodies[slot];
    record = {};
    record.component = &body;
    record.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &impl.emptyShape));
    record.body->setUserIndex(static_cast<int>(slot));
    record.body->setUserIndex2(BODY_OBJECT);
    record.body->setLinearVelocity(ToBullet(body.velocity_));
    record.settings = {body.mass, body.isKinematic, body.useGravity, body.freezeRotation};
    body.world_ = this;
    impl.attachmentsChanged = true;
}

void PhysicsWorld::Remove(RigidBody& body) {
    if (!body.record_) return;
    Impl& impl = *impl_;
    const std::uint32_t slot = body.record_.slot;
    // Its colliders stay in the world, static or with another body, from the next step on.
    for (auto [handle, collider] : impl.colliders)
        if (collider.body == slot) impl.Unplace(handle.slot);
    Impl::BodyRecord& record = impl.bodies[slot];
    impl.Detach(record);
    body.velocity_ = FromBullet(record.body->getLinearVelocity());
    record = {};
    impl.bodies.Erase(body.record_);
    body.record_ = {};
    body.world_ = nullptr;
    impl.attachmentsChanged = true;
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
