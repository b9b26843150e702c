// PoolController: the game's pools (dust, grab progress bars, cash blocks, money popups), one per
// PooledObjectType, reachable as the one PoolController. Borrow an element with GetPooledElement
// (or its component, with GetPooledComponent) and give it back by deactivating it.
#pragma once

#include "core/pools/PooledObjectType.h"
#include "core/pools/PoolingSingleton.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {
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
    // The C of a free element of the type's pool, from the one PoolController; null without a
    // controller, when the pool is dry (as above) or when the element has no C: that pool's
    // template is wrong for its users, which is logged the first time, and the element goes
    // back at once.
    template <class C>
    static C* GetPooledComponent(PooledObjectType pooledObjectType) {
        PoolController* pools = Instance();
        platform::GameObject* element = pools ? pools->GetPooledElement(pooledObjectType) : nullptr;
        if (!element) return nullptr;
        if (C* component = element->GetComponent<C>()) return component;
        pools->GiveBackUnfit(pooledObjectType, *element);
        return nullptr;
    }
    // Deactivates every element of the type's pool, in use or not.
    void DisableAllPooledElements(PooledObjectType pooledObjectType);

    void CheckData(platform::DataIssues& issues) const;

protected:
    void InitializePool() override;

private:
    // Logs, once per pool, that an element lacks what its users need, and deactivates it.
    void GiveBackUnfit(PooledObjectType pooledObjectType, platform::GameObject& element);

    // Per pool: whether its exhaustion, or an element unfit for its users, was logged already
    // (once is enough to fix the data).
    std::vector<bool> exhaustionReported;
    std::vector<bool> unfitReported;
};

}  // namespace D_Framework
