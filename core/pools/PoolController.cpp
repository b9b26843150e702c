/*
 * Builds one pool per itemsToPool entry and finds a pool by casting the PooledObjectType to its
 * index, so the entries, the pool lists and the two report flags share one order. InitializePool
 * has to run before the first hand-out; until then the pool list is empty and a request returns
 * null. Exhausted and unfit pools are each logged once, and the flags are cleared only when the
 * pools are initialized.
 */
#include "core/pools/PoolController.h"

#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

#include <string_view>

namespace D_Framework {

void PoolController::InitializePool() {
    // AddPool appends an empty pool for an entry without a template, so entry 2 still becomes pool
    // 2 when entry 1 has nothing to copy.
    for (const PoolItem& item : itemsToPool) AddPool(item, item.parent.Get());
    exhaustionReported.assign(itemsToPool.size(), false);
    unfitReported.assign(itemsToPool.size(), false);
}

namespace {

std::string_view PoolName(std::size_t pool) {
    const auto& names = platform::EnumNames<PooledObjectType>;
    return pool < names.size() ? names[pool] : "no type";
}

}  // namespace

platform::GameObject* PoolController::GetPooledElement(
    PooledObjectType pooledObjectType, const std::function<void(platform::GameObject*)>& pooledItemAction) {
    const auto index = static_cast<std::int32_t>(pooledObjectType);
    if (index < 0 || static_cast<std::size_t>(index) >= pooledObjectsList.size()) return nullptr;
    platform::GameObject* element = GetPooledObject(index);
    const auto pool = static_cast<std::size_t>(index);
    // A pool of zero copies also ends up here, on its first request.
    if (!element && !exhaustionReported[pool]) {
        exhaustionReported[pool] = true;
        platform::Log::Error(
            "Pool {0} ({1}) has no free element left of its {2}; nothing was handed out. Raise its "
            "pooledAmount",
            pool, PoolName(pool), pooledObjectsList[pool].size());
    }
    // GetPooledObject has already activated the element, so its enable reactions run before this
    // action does.
    if (pooledItemAction) pooledItemAction(element);
    return element;
}

void PoolController::GiveBackUnfit(PooledObjectType pooledObjectType, platform::GameObject& element) {
    // The index needs no range check: GetPooledComponent comes here only after GetPooledElement
    // returned an element for the same type.
    const auto pool = static_cast<std::size_t>(pooledObjectType);
    if (!unfitReported[pool]) {
        unfitReported[pool] = true;
        platform::Log::Error(
            "Pool {0} ({1}) handed out \"{2}\", which lacks the component its users need; it was given "
            "back. Fix the pool's pooledObject",
            pool, PoolName(pool), element.Name());
    }
    // Being inactive is what makes an element free again. The next scan starts behind it: in a
    // pool of 3 that last handed out 1, the order is 2, 0, 1.
    element.SetActive(false);
}

void PoolController::DisableAllPooledElements(PooledObjectType pooledObjectType) {
    ResetElements(static_cast<std::int32_t>(pooledObjectType));
}

void PoolController::CheckData(platform::DataIssues& issues) const {
    // Callers take a hand-out for granted, so every type needs its pool.
    if (itemsToPool.size() < POOLED_OBJECT_TYPE_COUNT)
        issues.Error("itemsToPool", fmt::format("lists {0} pools, but every one of the {1} pooled object types needs "
                                                "its own, in type order (Dust, GrabProgressBar, CashBlock, MoneyPopup)",
                                                itemsToPool.size(), POOLED_OBJECT_TYPE_COUNT));
    for (std::size_t i = 0; i < itemsToPool.size(); ++i) {
        const PoolItem& item = itemsToPool[i];
        if (!item.pooledObject) issues.Error(fmt::format("itemsToPool/{0}/pooledObject", i), "no template given");
        if (item.pooledAmount < 0 || item.pooledAmount > MAX_POOLED_AMOUNT)
            issues.Error(fmt::format("itemsToPool/{0}/pooledAmount", i),
                         fmt::format("{0} copies: expected 0 to {1}", item.pooledAmount, MAX_POOLED_AMOUNT));
    }
}

REGISTER_COMPONENT(PoolController);

}  // namespace D_Framework
