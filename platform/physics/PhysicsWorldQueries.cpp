// PhysicsWorld: what the world answers between steps: ray casts and counts.
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace platform {

namespace {

// Answers ray casts and the count of candidate pairs from the Bullet world. A cast takes up the
// scene, refreshes the bounding boxes and then lets Bullet walk the ray. On the way the callback
// drops objects by trigger and hits by layer, keeping the slot that the answer's collider is read
// from.
constexpr float LONGEST_RAY = 1e6f;  // what an unbounded ray is cut to

}  // namespace

class PhysicsWorld::Impl::RayCallback final : public btCollisionWorld::ClosestRayResultCallback {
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
        // Returning the fraction unchanged leaves the ray at its present length, so a refused
        // collider does not hide one behind it.
        if (slot == NONE || (mask_ & LayerBit(impl_.colliders[slot].layer)) == 0) return m_closestHitFraction;
        // Bullet reports only hits no farther than the closest so far, so the last slot kept
        // belongs to the closest hit.
        hitCollider = slot;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    std::uint32_t hitCollider = NONE;

private:
    const Impl& impl_;
    LayerMask mask_;
    TriggerQuery triggers_;
};

std::size_t PhysicsWorld::CandidatePairCount() const {
    return static_cast<std::size_t>(impl_->world.getPairCache()->getNumOverlappingPairs());
}

std::optional<RaycastHit> PhysicsWorld::RayCast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                                                TriggerQuery triggers) {
    const float length = glm::length(direction);
    // Written as negations so that NaN is turned down along with zero and negative values.
    if (!(length > 0) || !(maxDistance > 0) || layerMask == 0) return std::nullopt;
    const float reach = std::min(maxDistance, LONGEST_RAY);
    const Vec3 end = origin + direction / length * reach;

    impl_->TakeUpScene(0, false);
    // The ray finds its candidates by their boxes, which must match the poses just taken up.
    impl_->world.updateAabbs();
    Impl::RayCallback ray(*impl_, ToBullet(origin), ToBullet(end), layerMask, triggers);
    impl_->world.rayTest(ToBullet(origin), ToBullet(end), ray);
    if (!ray.hasHit() || ray.hitCollider == NONE) return std::nullopt;
    RaycastHit hit;
    hit.point = FromBullet(ray.m_hitPointWorld);
    const Vec3 normal = FromBullet(ray.m_hitNormalWorld);
    hit.normal = glm::length(normal) > 0 ? glm::normalize(normal) : normal;
    // The fraction is of the cut ray: 0.25 with a reach of 40 gives 10.
    hit.distance = ray.m_closestHitFraction * reach;
    hit.collider = impl_->colliders[ray.hitCollider].component;
    return hit;
}

}  // namespace platform
