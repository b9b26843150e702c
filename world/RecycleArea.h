// RecycleArea: the level's recycling area. When the saucer's stay has filled it, the beam sells
// its cargo into the recycler, the animals jumping one by one to the target point.
#pragma once

#include "platform/core/DataReport.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "saucer/Saucer.h"
#include "world/FillAreaBase.h"

namespace game {

class RecycleArea final : public FillAreaBase<Saucer> {
public:
    platform::Ref<platform::Transform> recycleTargetPosition;  // setting: where the sold animals land

    template <class V>
    static void Fields(V& v, RecycleArea& c) {
        FillAreaFields(v, c);
        v("recycleTargetPosition", c.recycleTargetPosition);
    }
    void CheckData(platform::DataIssues& issues) const;

protected:
    void FillCompleteInteract(Saucer& interactionTarget) override;
};

}  // namespace game
