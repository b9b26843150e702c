/*
 * Reports a missing target and starts the label trailing on waking, once the base class has done
 * its own Awake.
 */
#include "presentation/FullPopup.h"

#include "platform/core/TypeRegistry.h"

namespace game {

void FullPopup::CheckData(platform::DataIssues& issues) const {
    WorldUIObjectBase::CheckData(issues);
    if (!target) issues.Error("target", "no transform to trail given");
}

void FullPopup::Awake() {
    WorldUIObjectBase::Awake();
    StartTrailing(followTween, target);
}

REGISTER_COMPONENT(FullPopup);

}  // namespace game
