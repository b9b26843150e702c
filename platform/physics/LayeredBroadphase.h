// LayeredBroadphase: the physics world's broadphase, Bullet's interface over one bounding-volume
// tree per set of collision layers. A proxy's filter group is the set of layers of its object and
// its filter mask the layers that object meets (LayerMatrix.h); it lives in the tree of its group,
// and when it moves out of its fattened bounds it looks for new pairs only in the trees of groups
// its mask names. So a herd that meets nothing but the beam never searches the herd, and a ground
// that meets nothing is never searched at all.
//
// Otherwise it works as Bullet's dynamic-tree broadphase: bounds are fattened by FAT_MARGIN so
// that small moves need no work, pairs are found as proxies move and dropped once their fattened
// bounds part, and the hashed pair cache's filter callback has the last word on every pair. Steady
// use allocates nothing: proxies live in a slot map, the trees reuse their nodes.
//
// Private to the physics module.
#pragma once

#include "platform/core/SlotMap.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class LayeredBroadphase final : public btBroadphaseInterface {
public:
    // How far a proxy's bounds reach past its shape's, and how far ahead of a moving one.
    static constexpr btScalar FAT_MARGIN = 0.1f;
    static constexpr btScalar PREDICTED_STEPS = 50;
    static constexpr btScalar MAXIMUM_PREDICTION = 1;

    LayeredBroadphase();
    ~LayeredBroadphase() override;
    LayeredBroadphase(const LayeredBroadphase&) = delete;
    LayeredBroadphase& operator=(const LayeredBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;

    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;

    // Keeps the trees in shape and drops the pairs whose fattened bounds parted.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;

    btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

private:
    struct Proxy : btBroadphaseProxy {
        btDbvtNode* leaf = nullptr;
        btDbvtVolume fattened;   // its leaf's bounds, kept here so that a move within them reads no node
        std::uint32_t tree = 0;  // its index in trees_
    };
    struct Tree {
        int group = 0;
        btDbvt nodes;
    };

    // The index of the tree of the group, made when there is none yet.
    std::uint32_t TreeOf(int group);
    // Pairs the proxy with every proxy of the trees it meets whose bounds overlap its own.
    void FindPairs(Proxy& proxy);

    SlotMap<Proxy> proxies_;
    std::vector<std::unique_ptr<Tree>> trees_;
    btHashedOverlappingPairCache pairs_;
    btAlignedObjectArray<const btDbvtNode*> stack_;  // reused by every walk of a tree
};

}  // namespace platform
