// PoolingObjectBase: a component that owns pools of scene objects made once, up front, as
// inactive copies of a template. An element is handed out by activating it and comes back to its
// pool when whoever used it deactivates it; pools never grow. A subclass decides which pools to
// build (InitializePool); the hand-out rule is here.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/io/SceneTemplate.h"

#include <cstdint>
#include <vector>

namespace platform {
class Transform;
}

namespace D_Framework {

class PoolingObjectBase : public platform::Component {
public:
    // One pool as the scene sets it up: what to copy and how many copies.
    struct ObjectPoolItemBase {
        platform::AssetRef<platform::SceneTemplate> pooledObject;
        std::int32_t pooledAmount = 0;

        template <class V>
        static void Fields(V& v, ObjectPoolItemBase& c) {
            v("pooledObject", c.pooledObject);
            v("pooledAmount", c.pooledAmount);
        }
    };

    using PooledObjectList = std::vector<platform::Ref<platform::GameObject>>;

protected:
    PoolingObjectBase() = default;

    // Builds the pools.
    void Awake() override;
    virtual void InitializePool() = 0;

    // A free element of pool `index`, now active, or null when every element is in use (or the
    // index names no pool). The scan starts after the element handed out last and ends with it.
    virtual platform::GameObject* GetPooledObject(std::int32_t index);
    // Deactivates every element of pool `index`; where the next scan starts does not change.
    virtual void ResetElements(std::int32_t index);
    // The pool's own list of elements, in creation order; empty for an index that names no pool.
    virtual const PooledObjectList& GetAllPooledObjects(std::int32_t index);

    // Appends a pool of `item.pooledAmount` inactive copies of `item.pooledObject`, created as
    // children of `parent` (at the scene root without one), each at the parent's origin.
    void AddPool(const ObjectPoolItemBase& item, platform::Transform* parent);

    std::vector<PooledObjectList> pooledObjectsList;
    // Per pool: the index of the element handed out last.
    std::vector<std::int32_t> positions;

private:
    bool IsPool(std::int32_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < pooledObjectsList.size();
    }
};

}  // namespace D_Framework
