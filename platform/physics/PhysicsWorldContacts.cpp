// PhysicsWorld: the contacts between colliders, from the step's manifolds to the notices of their
// components.
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"

#include <algorithm>

namespace platform {

// The contact of two colliders, if there is one: looked for among the contacts of the one
// that has fewer.
std::uint32_t PhysicsWorld::Impl::FindContact(std::uint32_t x, std::uint32_t y) const {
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

PhysicsWorld::Impl::Links& PhysicsWorld::Impl::LinksOf(Contact& contact, std::uint32_t collider) {
    return contact.x == collider ? contact.ofX : contact.ofY;
}

const PhysicsWorld::Impl::Links& PhysicsWorld::Impl::LinksOf(const Contact& contact, std::uint32_t collider) {
    return contact.x == collider ? contact.ofX : contact.ofY;
}

void PhysicsWorld::Impl::Link(std::uint32_t slot, std::uint32_t collider) {
    ColliderRecord& record = colliders[collider];
    Links& links = LinksOf(contacts[slot], collider);
    links = {NONE, record.firstContact};
    if (record.firstContact != NONE) LinksOf(contacts[record.firstContact], collider).previous = slot;
    record.firstContact = slot;
    ++record.contactCount;
}

void PhysicsWorld::Impl::Unlink(std::uint32_t slot, std::uint32_t collider) {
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
void PhysicsWorld::Impl::Touch(std::uint32_t first, std::uint32_t second, const btManifoldPoint& point) {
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

void PhysicsWorld::Impl::EraseContact(std::uint32_t slot) {
    Unlink(slot, contacts[slot].x);
    Unlink(slot, contacts[slot].y);
    contacts.Erase(contacts.HandleAt(slot));
}

// Whether a side that heard the contact's Enter has a component that hears its Stay: if not,
// the Stay costs nothing.
bool PhysicsWorld::Impl::StayHeard(const Contact& contact) const {
    const NoticeMask stay = NoticeBit(NoticeOf(contact.trigger, Phase::Stay));
    const auto hears = [&](std::uint8_t side, std::uint32_t slot) {
        return (contact.told & side) != 0 && (colliders[slot].component->GetGameObject().ListenedNotices() & stay) != 0;
    };
    return hears(1, contact.x) || hears(2, contact.y);
}

// Pairs of colliders keep their contact from step to step: the step's manifolds mark what
// touches, and only what began, ended or is heard to last makes a notice.
void PhysicsWorld::Impl::FindContacts() {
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

Notice PhysicsWorld::Impl::NoticeOf(bool trigger, Phase phase) {
    return static_cast<Notice>((trigger ? 0 : 3) + static_cast<int>(phase));
}

// Tells the components of `self`'s object that hear this notice about `other`. Hooks may
// destroy, deactivate or add anything, so every step re-checks what it is about to use.
void PhysicsWorld::Impl::Tell(const Ref<Collider>& self, const Ref<Collider>& other, const Ref<RigidBody>& otherBody,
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
void PhysicsWorld::Impl::Deliver(const Contact& contact, SlotHandle handle, Phase phase) {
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

void PhysicsWorld::Impl::SendNotices() {
    // Hooks may end contacts (which takes them out of `contacts` and sends their Exit at
    // once) but start none, so the step's list stays as it is while it is walked.
    for (std::size_t i = 0; i < notices.size(); ++i) {
        const PendingNotice notice = notices[i];
        Deliver(notice.contact, notice.handle, notice.phase);
    }
    notices.clear();
}

void PhysicsWorld::Impl::EndContactsOf(std::uint32_t slot, bool notify) {
    // Exit hooks may end other contacts of the collider too; each round takes what is left.
    while (colliders[slot].firstContact != NONE) {
        const std::uint32_t ending = colliders[slot].firstContact;
        const SlotHandle handle = contacts.HandleAt(ending);
        const Contact ended = contacts[ending];
        EraseContact(ending);
        if (notify) Deliver(ended, handle, Phase::Exit);
    }
}

void PhysicsWorld::SendContactNotices() { impl_->SendNotices(); }

std::size_t PhysicsWorld::ContactCount() const { return impl_->contacts.Size(); }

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
