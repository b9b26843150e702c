/*
 * Finds the objects whose bounds may overlap, walking one bounding-volume tree per distinct filter
 * group. When a proxy is created or leaves its fattened bounds, its leaf is put in place first;
 * then the trees its mask names are searched and what overlaps goes to the pair cache. Pairs that
 * part stay until calculateOverlappingPairs drops them. All walks share one node stack, so a
 * callback must not start another walk.
 */
#include "platform/physics/LayeredBroadphase.h"

namespace platform {
namespace {

// Hands the proxies of the leaves a walk reaches to a callback.
template <class Callback>
class LeafVisitor final : public btDbvt::ICollide {
public:
    explicit LeafVisitor(Callback& callback) : callback_(callback) {}
    // What the callback returns is not looked at, so it cannot end a walk early.
    void Process(const btDbvtNode* leaf) override { callback_.process(static_cast<btBroadphaseProxy*>(leaf->data)); }

private:
    Callback& callback_;
};

// Offers every proxy it is handed to the pair cache as a partner of one proxy.
class PairFinder final : public btDbvt::ICollide {
public:
    PairFinder(btOverlappingPairCache& pairs, btBroadphaseProxy& proxy) : pairs_(pairs), proxy_(proxy) {}
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
        // The proxy's own leaf is already in its tree, so a search of its own group reaches it
        // too. Adding a pair the cache already holds makes no second one.
        if (other != &proxy_) pairs_.addOverlappingPair(&proxy_, other);
    }

private:
    btOverlappingPairCache& pairs_;
    btBroadphaseProxy& proxy_;
};

}  // namespace

LayeredBroadphase::LayeredBroadphase() = default;

// The world takes every object out before it goes, so no proxy is left; the trees free their nodes.
LayeredBroadphase::~LayeredBroadphase() = default;

std::uint32_t LayeredBroadphase::TreeOf(int group) {
    // Groups match as whole values: 0b01 and 0b11 get separate trees though they share a layer.
    // Trees are only appended, so the index a proxy keeps stays valid.
    for (std::uint32_t i = 0; i < trees_.size(); ++i)
        if (trees_[i]->group == group) return i;
    trees_.push_back(std::make_unique<Tree>());
    trees_.back()->group = group;
    return static_cast<std::uint32_t>(trees_.size() - 1);
}

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int /*shapeType*/,
                                                  void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                  btDispatcher* /*dispatcher*/) {
    const SlotHandle handle = proxies_.Insert();
    Proxy& proxy = proxies_[handle.slot];
    proxy.m_clientObject = userPtr;
    proxy.m_collisionFilterGroup = collisionFilterGroup;
    proxy.m_collisionFilterMask = collisionFilterMask;
    proxy.m_aabbMin = aabbMin;
    proxy.m_aabbMax = aabbMax;
    // One more than the slot, which destroyProxy takes off again. The pair cache hashes and orders
    // pairs by this id, so no two living proxies may share one.
    proxy.m_uniqueId = static_cast<int>(handle.slot) + 1;
    proxy.tree = TreeOf(collisionFilterGroup);
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    volume.Expand(btVector3(FAT_MARGIN, FAT_MARGIN, FAT_MARGIN));
    // The leaf keeps the proxy's address, so the record must not move while it lives.
    proxy.leaf = trees_[proxy.tree]->nodes.insert(volume, &proxy);
    proxy.fattened = volume;
    FindPairs(proxy);
    return &proxy;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* base, btDispatcher* dispatcher) {
    Proxy& proxy = static_cast<Proxy&>(*base);
    trees_[proxy.tree]->nodes.remove(proxy.leaf);
    proxy.leaf = nullptr;
    // Pairs point at the proxy, so they go before its slot is freed.
    pairs_.removeOverlappingPairsContainingProxy(&proxy, dispatcher);
    const auto slot = static_cast<std::uint32_t>(proxy.m_uniqueId - 1);
    proxies_.Erase(proxies_.HandleAt(slot));
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* base, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* /*dispatcher*/) {
    Proxy& proxy = static_cast<Proxy&>(*base);
    // Leaves are fattened ahead of a moving proxy, as far as it would go in PREDICTED_STEPS more
    // moves like this one (but no further than MAXIMUM_PREDICTION), so that a walk along a line
    // seldom needs a new leaf.
    const btVector3 ahead = (aabbMin - proxy.m_aabbMin) * PREDICTED_STEPS;
    // Measured from the old bounds, so this comes before they are overwritten. A move of 0.01
    // along an axis reaches 0.5 ahead; one of 0.1 would reach 5 and is cut to 1.
    const btVector3 reach(btMax(btMin(ahead.x(), MAXIMUM_PREDICTION), -MAXIMUM_PREDICTION),
                          btMax(btMin(ahead.y(), MAXIMUM_PREDICTION), -MAXIMUM_PREDICTION),
                          btMax(btMin(ahead.z(), MAXIMUM_PREDICTION), -MAXIMUM_PREDICTION));
    proxy.m_aabbMin = aabbMin;
    proxy.m_aabbMax = aabbMax;
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    // Within its fattened bounds it keeps its leaf and its pairs as they are.
    if (proxy.fattened.Contain(volume)) return;
    trees_[proxy.tree]->nodes.update(proxy.leaf, volume, reach, FAT_MARGIN);
    // The tree added the margin and the reach, so the copy is read back from the leaf; the test
    // above relies on the two being equal.
    proxy.fattened = proxy.leaf->volume;
    FindPairs(proxy);
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::FindPairs(Proxy& proxy) {
    PairFinder finder(pairs_, proxy);
    // A mask of 0b101 searches groups 0b001 and 0b110 but not 0b010. LayerMatrix sets meetings
    // both ways, so whichever side moves finds the other.
    for (const auto& tree : trees_)
        if ((tree->group & proxy.m_collisionFilterMask) != 0)
            tree->nodes.collideTVNoStackAlloc(tree->nodes.m_root, proxy.leaf->volume, stack_, finder);
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
    LeafVisitor<btBroadphaseRayCallback> visitor(rayCallback);
    // Every tree is walked, whatever its layers: the callback does the filtering. The box widens
    // the ray for a swept shape; its zero default leaves a plain ray.
    for (const auto& tree : trees_)
        tree->nodes.rayTestInternal(tree->nodes.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                                    rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax, stack_, visitor);
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
    LeafVisitor<btBroadphaseAabbCallback> visitor(callback);
    const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    // Leaves are tested by their fattened bounds, so the callback may get proxies that lie just
    // outside the box.
    for (const auto& tree : trees_) tree->nodes.collideTVNoStackAlloc(tree->nodes.m_root, volume, stack_, visitor);
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // Moves one leaf per tree to a better place and leaves its bounds as they are, so the proxies'
    // copies still hold.
    for (const auto& tree : trees_) tree->nodes.optimizeIncremental(1);

    // Picks the pairs whose fattened bounds no longer overlap, for removal.
    class PartedPairs final : public btOverlapCallback {
    public:
        bool processOverlap(btBroadphasePair& pair) override {
            // True removes the pair. These must be the bounds FindPairs searches with: by the
            // tighter ones a pair could be dropped and not found again until a leaf changes.
            return !Intersect(static_cast<const Proxy*>(pair.m_pProxy0)->leaf->volume,
                              static_cast<const Proxy*>(pair.m_pProxy1)->leaf->volume);
        }
    };
    PartedPairs parted;
    pairs_.processAllOverlappingPairs(&parted, dispatcher);
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    bool any = false;
    for (const auto& tree : trees_) {
        if (!tree->nodes.m_root) continue;
        // The first root replaces the empty box at the origin; merging with it would stretch the
        // result to the origin.
        if (any)
            Merge(bounds, tree->nodes.m_root->volume, bounds);
        else
            bounds = tree->nodes.m_root->volume;
        any = true;
    }
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

}  // namespace platform
