// CameraFollowController: marks the camera rig and holds the ObjectFollow on the same object,
// which keeps the rig (and the camera under it) at its offset from the saucer.
#pragma once

#include "core/ObjectFollow.h"
#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Object.h"

namespace game {

class CameraFollowController final : public platform::Component {
public:
    void CheckData(platform::DataIssues& issues) const;

    // The rig's follow, found on creation; null when the rig has none.
    D_Framework::ObjectFollow* CameraObjectFollow() const { return cameraObjectFollow.Get(); }

protected:
    void Awake() override { cameraObjectFollow = GetComponent<D_Framework::ObjectFollow>(); }

private:
    platform::Ref<D_Framework::ObjectFollow> cameraObjectFollow;
};

}  // namespace game
