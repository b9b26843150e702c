#include "core/pools/PoolingObjectBase.h"

#include "platform/core/Transform.h"

namespace D_Framework {

void PoolingObjectBase::Awake() { InitializePool(); }

platform::GameObject* PoolingObjectBase::GetPooledObject(std::int32_t index) {
    if (!IsPool(index)) return nullptr;
    const PooledObjectList& pool = pooledObjectsList[index];
    const auto count = static_cast<std::int32_t>(pool.size());
    const std::int32_t last = positions[index];
    // FIX: the scan runs through all `count` elements, ending with the one handed out last.
    // Stopping one short of it would leave a pool of one unable to hand out anything, and a
    // fuller pool unable to hand out its only free element when that is the one handed out last.
    for (std::int32_t step = 1; step <= count; ++step) {
        const std::int32_t candidate = (last + step) % count;
        platform::GameObject* element = pool[candidate].Get();
        // An element destroyed by someone else (moved under a level that went, say) is gone for
        // good, also while its destruction is pending: it is skipped, never handed out.
        if (!element || element->IsDestroyPending() || element->ActiveInHierarchy()) continue;
        positions[index] = candidate;
        element->SetActive(true);  // its own enable reactions run before the caller gets it
        return element;
    }
    return nullptr;
}

void PoolingObjectBase::ResetElements(std::int32_t index) {
    if (!IsPool(index)) return;
    for (const auto& element : pooledObjectsList[index])
        if (element) element->SetActive(false);
}

const PoolingObjectBase::PooledObjectList& PoolingObjectBase::GetAllPooledObjects(std::int32_t index) {
    static const PooledObjectList none;
    return IsPool(index) ? pooledObjectsList[index] : none;
}

void PoolingObjectBase::AddPool(const ObjectPoolItemBase& item, platform::Transform* parent) {
    PooledObjectList pool;
    // Checked data always names a template; unchecked data without one still keeps the pool
    // indices in line, with an empty pool.
    if (item.pooledObject && item.pooledAmount > 0) {
        pool.reserve(static_cast<std::size_t>(item.pooledAmount));
        const platform::Vec3 position = parent ? parent->Position() : platform::Vec3{0};
        const platform::Quat rotation = parent ? parent->Rotation() : platform::IDENTITY_ROTATION;
        for (std::int32_t i = 0; i < item.pooledAmount; ++i) {
            platform::GameObject& copy = item.pooledObject->Instantiate(GetScene(), position, rotation, parent);
            copy.SetActive(false);
            pool.emplace_back(copy);
        }
    }
    pooledObjectsList.push_back(std::move(pool));
    positions.push_back(0);
}

}  // namespace D_Framework
