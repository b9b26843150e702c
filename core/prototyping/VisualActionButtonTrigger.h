// VisualActionButtonTrigger: ticks once for every press of a key.
#pragma once

#include "core/prototyping/VisualActionAbstractTrigger.h"
#include "platform/core/DataReport.h"
#include "platform/routine/Routine.h"

#include <string>

namespace D_Framework::VisualPrototyping {

class VisualActionButtonTrigger final : public VisualActionAbstractTrigger {
public:
    std::string triggerButtonCode;  // the key, named as the window names keys: "space", "a", "7", "f2"

    template <class V>
    static void Fields(V& v, VisualActionButtonTrigger& c) {
        v("triggerButtonCode", c.triggerButtonCode);
    }
    void CheckData(platform::DataIssues& issues) const;

    // A conditional chain on the routine host: every press counts once against the host's
    // emergency budget, so a run sees at most MB_Utilities::EMERGENCY_ITERATION_COUNT - 1 ticks
    // of all key triggers together.
    void StartTracking() override;
    void Dispose() override;
    void UpdateData(const VisualActionTriggerData&) override {}

private:
    platform::RoutineHandle trackRoutine;
};

}  // namespace D_Framework::VisualPrototyping
