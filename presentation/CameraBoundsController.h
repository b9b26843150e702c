// CameraBoundsController: keeps the camera's view on the current level. It sits on the camera
// rig after the rig's ObjectFollow, so it runs once the follow has placed the rig for the frame,
// and moves the rig along the ground (never up or down) just far enough that the ground the
// screen shows stays within the level's bounds (LevelBounds on the level's root) widened by
// `margin` (`farMargin` beyond the far edge): the bottom corners and the sides at the middle of the screen on either side, and the
// middle of the screen's top edge no farther than the far edge. Where the level is smaller than
// the view, the view is centred on it. A level without bounds leaves the rig where the follow put it.
//
// After a level change the bounds are the new level's at once, so the old one, behind the new
// level's near fence, is out of view while it waits for its destruction.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "world/LevelBounds.h"

#include <optional>

namespace game {

class CameraBoundsController final : public platform::Component {
public:
    platform::Ref<platform::Camera> targetCamera;  // a camera on the rig or below it
    float margin = 1.5f;                           // world units of ground outside the level that may show
    float farMargin = 6;  // the same beyond the far edge, which the top of the screen shows (under the HUD)

    template <class V>
    static void Fields(V& v, CameraBoundsController& c) {
        v("targetCamera", c.targetCamera);
        v("margin", c.margin);
        v("farMargin", c.farMargin);
    }
    void CheckData(platform::DataIssues& issues) const;

    // The current level's bounds in the world; none without a level or bounds.
    static std::optional<GroundRect> CurrentLevelRect();
    // Where the screen point's ray from the camera meets the ground (y = 0), as an x-z point;
    // none when it does not meet it ahead.
    static std::optional<platform::Vec2> GroundPoint(const platform::Camera& camera, platform::Vec2 screen);

protected:
    void LateUpdate() override;
};

}  // namespace game
