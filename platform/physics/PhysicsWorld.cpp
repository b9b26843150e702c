// PhysicsWorld: its parts and settings, and the order of a step (PhysicsWorldImpl.h lists the other files).
#include "platform/physics/PhysicsWorldImpl.h"

namespace platform {

PhysicsWorld::Impl::Impl() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(ToBullet(gravity));
    world.setForceUpdateAllAabbs(false);  // see Enter: what sleeps, this world updates itself
}

PhysicsWorld::Impl::~Impl() {
    // Bullet's world touches every object still in it when it goes; take them out first.
    for (auto [handle, record] : bodies) Detach(record);
    for (auto [handle, record] : colliders)
        if (record.object) Withdraw(*record.object);
}

void PhysicsWorld::Impl::Simulate(float deltaTime) {
    if (deltaTime <= 0 || (colliders.Size() == 0 && bodies.Size() == 0 && contacts.Size() == 0)) return;
    TakeUpScene(deltaTime, true);
    SweepFastBodies(deltaTime);
    world.stepSimulation(deltaTime, 0, deltaTime);
    WritePosesBack();
    RefreshMovedContacts();
    FindContacts();
    ++nextStep;
}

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

const LayerMatrix& PhysicsWorld::Layers() const { return impl_->layers; }

void PhysicsWorld::SetLayers(LayerMatrix layers) {
    impl_->layers = std::move(layers);
    // Placed again at the next step, on their layers of the new matrix; the broadphase pairs them
    // up anew as they rejoin Bullet.
    for (auto [handle, record] : impl_->colliders) impl_->Unplace(handle.slot);
}

}  // namespace platform
