#include "world/RecycleArea.h"

#include "platform/core/TypeRegistry.h"
#include "saucer/SaucerRay.h"

namespace game {

void RecycleArea::CheckData(platform::DataIssues& issues) const {
    FillAreaBase::CheckData(issues);
    if (!recycleTargetPosition) issues.Error("recycleTargetPosition", "the point the sold animals jump to is missing");
}

void RecycleArea::FillCompleteInteract(Saucer& interactionTarget) {
    // An empty cargo sells nothing: the beam sees to that.
    if (SaucerRay* ray = interactionTarget.Ray(); ray && recycleTargetPosition)
        ray->StartRecycleRoutine(*recycleTargetPosition);
}

REGISTER_COMPONENT(RecycleArea);

}  // namespace game
