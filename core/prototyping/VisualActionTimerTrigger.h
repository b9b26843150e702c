// VisualActionTimerTrigger: ticks every tickDuration seconds, and waits out the longest delay of
// the block a tick ran before it counts the next tickDuration.
#pragma once

#include "core/prototyping/VisualActionAbstractTrigger.h"
#include "platform/core/DataReport.h"
#include "platform/routine/Routine.h"

#include <cstdint>
#include <memory>

namespace D_Framework::VisualPrototyping {

class VisualActionTimerTrigger final : public VisualActionAbstractTrigger {
public:
    float tickDuration = 1;  // seconds
    float blockDelay = 0;    // seconds: the longest delay of the block run last

    template <class V>
    static void Fields(V& v, VisualActionTimerTrigger& c) {
        v("tickDuration", c.tickDuration);
    }
    void CheckData(platform::DataIssues& issues) const;

    // Runs the tick routine on the routine host under an id (which the host logs).
    void StartTracking() override;
    void Dispose() override;
    // Takes the block delay of a VisualActionTimerTriggerData.
    void UpdateData(const VisualActionTriggerData& data) override;

private:
    static platform::Routine TickRoutine(std::weak_ptr<VisualActionTimerTrigger> trigger);

    std::int32_t trackRoutineId = -1;
};

}  // namespace D_Framework::VisualPrototyping
