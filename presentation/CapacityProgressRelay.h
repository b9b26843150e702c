// CapacityProgressRelay: passes every cargo count the bus announces (GrabbedItemCountChanged) on
// to a capacity bar.
// NOTE: it stands in for the HUD, which is to drive the bar itself; it goes once the HUD does.
#pragma once

#include "core/events/EventController.h"
#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "presentation/CapacityProgressBar.h"

namespace game {

class CapacityProgressRelay final : public platform::Component {
public:
    platform::Ref<CapacityProgressBar> capacityProgressBar;

    template <class V>
    static void Fields(V& v, CapacityProgressRelay& c) {
        v("capacityProgressBar", c.capacityProgressBar);
    }
    void CheckData(platform::DataIssues& issues) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGrabbedItemCountChanged(const D_Framework::Events::EventPayload& payload);

    D_Framework::Events::D_EventHandler grabbedItemCountChangedAction{
        this, &CapacityProgressRelay::OnGrabbedItemCountChanged};
};

}  // namespace game
