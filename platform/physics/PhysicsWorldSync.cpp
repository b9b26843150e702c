// PhysicsWorld: taking up the scene (placing colliders, following transforms, rebuilding bodies),
// sweeping fast dynamic bodies, and writing the poses of the step back.
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <type_traits>

namespace platform {

namespace {

// A swept body stops this far short of what it would hit: inside the contact offset, so that it
// counts as touching, and outside the surface, so that the solver does not have to push it out.
constexpr float SWEEP_SKIN = 0.005f;
// Bodies that move less than this in a step are left to the solver's contacts alone.
constexpr float SWEEP_MINIMUM_MOTION = 0.01f;
constexpr float BOX_MARGIN = 0.04f;  // Bullet's usual margin; it lies inside the box
constexpr float ANGULAR_DAMPING = 0.05f;
constexpr float MINIMUM_MASS = 1e-3f;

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

// Finds what a dynamic body's convex shape would hit on its way through one step.
class PhysicsWorld::Impl::SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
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
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (normal.dot(motion_) >= 0) return 1;  // moving away from it or along it
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const Impl& impl_;
    const btCollisionObject& self_;
    btVector3 motion_;
};

// Runs the narrow phase again for the pairs of objects that moved after Bullet looked at them.
class PhysicsWorld::Impl::RefreshCallback final : public btOverlapCallback {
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

// Takes a body out of Bullet until its shape is rebuilt (its members changed).
void PhysicsWorld::Impl::Detach(BodyRecord& body) {
    if (body.inWorld) {
        if (body.sleeper)
            Withdraw(*body.body);
        else
            world.removeRigidBody(body.body.get());
    }
    body.inWorld = false;
}

void PhysicsWorld::Impl::Place(std::uint32_t slot, Vec3 position, const Quat& rotation, const ScaledShape& shape) {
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
void PhysicsWorld::Impl::Enter(btCollisionObject& object, const LayerBits& bits) {
    btVector3 low, high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    object.setBroadphaseHandle(broadphase.createProxy(low, high, object.getCollisionShape()->getShapeType(), &object,
                                                      static_cast<int>(bits.layers), static_cast<int>(bits.meets),
                                                      &dispatcher));
}

void PhysicsWorld::Impl::Withdraw(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    broadphase.destroyProxy(proxy, &dispatcher);
    object.setBroadphaseHandle(nullptr);
}

void PhysicsWorld::Impl::PlaceOnLayer(ColliderRecord& record) {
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

void PhysicsWorld::Impl::Unplace(std::uint32_t slot) {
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

void PhysicsWorld::Impl::SyncCollider(std::uint32_t slot) {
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
void PhysicsWorld::Impl::Rebuild(BodyRecord& body, Vec3 position, const Quat& rotation) {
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

void PhysicsWorld::Impl::SyncBody(BodyRecord& body, float deltaTime, bool stepping) {
    RigidBody& component = *body.component;
    const Transform& transform = *body.transform;
    const Vec3 position = transform.Position();
    const Quat rotation = transform.Rotation();

    const BodySettings settings{component.mass, component.isKinematic, component.useGravity, component.freezeRotation};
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
void PhysicsWorld::Impl::SetKinematicVelocity(btRigidBody& rigid, const btTransform& from, const btTransform& to,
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

void PhysicsWorld::Impl::Prefetch(const void* address) {
    if (!address) return;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // GCC leaves __builtin_prefetch out of these walks.
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address);
#endif
}

template <class Record>
void PhysicsWorld::Impl::PrefetchAhead(SlotMap<Record>& records, std::uint32_t slot) {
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

// Brings Bullet up to the scene: new and changed colliders and bodies, and every pose. With
// stepping false (a query between steps) MovePosition targets wait for the step.
void PhysicsWorld::Impl::TakeUpScene(float deltaTime, bool stepping) {
    for (auto [handle, record] : colliders) {
        PrefetchAhead(colliders, handle.slot);
        if (record.component) SyncCollider(handle.slot);
    }
    if (stepping) movers.clear();
    for (auto [handle, body] : bodies) {
        PrefetchAhead(bodies, handle.slot);
        SyncBody(body, deltaTime, stepping);
        if (stepping && body.inWorld && (!body.settings.isKinematic || body.writeBack)) movers.push_back(handle.slot);
    }
}

// Slows each fast dynamic body down so that within this step it comes no closer to the first
// solid thing in its way than SWEEP_SKIN; only the part of its velocity toward that thing
// changes, so it still slides along a wall.
void PhysicsWorld::Impl::SweepFastBodies(float deltaTime) {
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

void PhysicsWorld::Impl::WritePosesBack() {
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

// Bullet finds contacts before it moves dynamic bodies. So that the notices tell where
// everything stands after the step, the bodies whose poses were written back, and the
// colliders that follow them on objects of their own, are looked at once more.
void PhysicsWorld::Impl::RefreshMovedContacts() {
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

}  // namespace platform
