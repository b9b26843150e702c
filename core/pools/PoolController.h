// PoolController: the game's pools (dust, grab progress bars, cash blocks, money popups), one per
// PooledObjectType, reachable as the one PoolController. Borrow an element with GetPooledElement
// and give it back by deactivating it.
#pragma once

#include "core/pools/PooledObjectType.h"
#include "core/pools/PoolingSingleton.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace D_Framework {

class PoolController final : public PoolingSingleton<PoolController> {
public:
    using PooledObjectType = D_Framework::PooledObjectType;

    // Far more copies than any pool needs; scene data asking for more would stall the start
    // creating them, or run out of memory.
    static constexpr std::int32_t MAX_POOLED_AMOUNT = 10000;

    // One pool: its copies are created as children of `parent` (at the scene root without one).
    struct PoolItem : ObjectPoolItemBase {
        platform::Ref<platform::Transform> parent;

        template <class V>
        static void Fields(V& v, PoolItem& c) {
            ObjectPoolItemBase::Fields(v, c);
            v("parent", c.parent);
        }
    };

    // In PooledObjectType order: the position of an entry is its pool's type.
    std::vector<PoolItem> itemsToPool;

    template <class V>
    static void Fields(V& v, PoolController& c) {
        v("itemsToPool", c.itemsToPool);
    }

    // A free element of the type's pool, active; null when the pool is exhausted or the type has
    // no pool. The action, when given, sees the result (null too) before it is returned; a type
    // without a pool calls nothing. The first time a pool is found exhausted it logs an error: its
    // size is too small for the scene, and the users go without until an element comes back.
    platform::GameObject* GetPooledElement(PooledObjectType pooledObjectType,
                                           const std::function<void(platform::GameObject*)>& pooledItemAction = {});
    // Deactivates every element of the type's pool, in use or not.
    void DisableAllPooledElements(PooledObjectType pooledObjectType);

    void CheckData(platform::DataIssues& issues) const;

protected:
    void InitializePool() override;

private:
    // Per pool: whether its exhaustion was logged already (once is enough to fix the data).
    std::vector<bool> exhaustionReported;
};

}  // namespace D_Framework
