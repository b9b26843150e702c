// FullPopup: a label that trails a world object across the canvas from its creation on. Whether
// it shows is up to the scene.
#pragma once

#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenHandle.h"
#include "presentation/WorldUIObjectBase.h"

namespace game {

class FullPopup final : public WorldUIObjectBase {
public:
    platform::Ref<platform::Transform> target;

    template <class V>
    static void Fields(V& v, FullPopup& c) {
        WorldUIObjectBase::Fields(v, c);
        v("target", c.target);
    }
    void CheckData(platform::DataIssues& issues) const;

protected:
    // Sets off from where the layout put it, not from the target.
    void Awake() override;

private:
    platform::TweenHandle followTween;
};

}  // namespace game
