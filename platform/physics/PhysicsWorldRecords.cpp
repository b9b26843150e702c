// PhysicsWorld: the records of colliders and bodies, as they join and leave, and what they say.
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace platform {

// The registered body that a collider moves with: its own object's, else the nearest
// ancestor's.
std::uint32_t PhysicsWorld::Impl::FindBody(const Collider& collider) const {
    for (const Transform* node = &collider.GetTransform(); node; node = node->Parent()) {
        const RigidBody* body = node->GetGameObject().GetComponent<RigidBody>();
        if (body && body->record_) return body->record_.slot;
    }
    return NONE;
}

// A solid collider on the object of the body it moves with is part of that body's shape.
bool PhysicsWorld::Impl::IsMember(const Collider& collider, bool trigger, std::uint32_t body) const {
    return body != NONE && !trigger && &bodies[body].component->GetGameObject() == &collider.GetGameObject();
}

// A body came: the colliders of its object and below are placed again, to move with it.
void PhysicsWorld::Impl::ReattachBelow(const Transform& node) {
    for (const auto& component : node.GetGameObject().Components()) {
        const auto* collider = dynamic_cast<const Collider*>(component.get());
        if (collider && collider->record_) Unplace(collider->record_.slot);
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) ReattachBelow(*node.GetChild(i));
}

// Clears a record for its next user; the lists keep their room.
template <class Record, class... Lists>
void PhysicsWorld::Impl::Reset(Record& record, Lists... lists) {
    Record fresh;
    ((fresh.*lists = std::move(record.*lists), (fresh.*lists).clear()), ...);
    record = std::move(fresh);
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
    // Room ahead for a contact per collider and its two notices of a step, taken while colliders
    // join rather than in the step: a herd that brushes the walls now and then finds its
    // contacts' records ready, and no steady step allocates for a new peak.
    impl.contacts.Reserve(impl.colliders.Size());
    if (impl.notices.capacity() < 2 * impl.colliders.Size()) impl.notices.reserve(2 * impl.colliders.Size());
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

}  // namespace platform
