// ScaleShifter: makes a canvas element pulse between two scales without end, from the start
// scale to the end scale and back, each half over transitionDuration seconds.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "presentation/TransitionData.h"

namespace game {

class ScaleShifter final : public platform::Component {
public:
    TransitionData<platform::Vec3> transitionData;  // the two scales and the half-cycle's seconds

    template <class V>
    static void Fields(V& v, ScaleShifter& c) {
        v("transitionData", c.transitionData);
    }
    void CheckData(platform::DataIssues& issues) const;

protected:
    void Awake() override;

private:
    platform::Ref<platform::RectTransform> rt;
};

}  // namespace game
