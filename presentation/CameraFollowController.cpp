/*
 * Reports a camera rig without the ObjectFollow that its controller looks up on waking, and
 * registers the component.
 */
#include "presentation/CameraFollowController.h"

#include "platform/core/TypeRegistry.h"

namespace game {

void CameraFollowController::CheckData(platform::DataIssues& issues) const {
    if (!GetComponent<D_Framework::ObjectFollow>()) issues.Error("", "the camera rig has no ObjectFollow");
}

REGISTER_COMPONENT(CameraFollowController);

}  // namespace game
