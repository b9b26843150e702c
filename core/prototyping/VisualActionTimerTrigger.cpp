#include "core/prototyping/VisualActionTimerTrigger.h"

#include "core/MB_Utilities.h"
#include "platform/core/TypeRegistry.h"

namespace D_Framework::VisualPrototyping {

void VisualActionTimerTrigger::CheckData(platform::DataIssues& issues) const {
    if (tickDuration < 0) issues.Error("tickDuration", "must not be negative");
}

void VisualActionTimerTrigger::StartTracking() {
    MB_Utilities::StartHostCoroutine(TickRoutine(WeakSelf<VisualActionTimerTrigger>()), trackRoutineId);
}

void VisualActionTimerTrigger::Dispose() {
    if (!MB_Utilities::Instance()) return;
    MB_Utilities::StopHostCoroutine(trackRoutineId);
    trackRoutineId = -1;  // the id may go to another routine now
}

void VisualActionTimerTrigger::UpdateData(const VisualActionTriggerData& data) {
    if (const auto* timer = dynamic_cast<const VisualActionTimerTriggerData*>(&data)) blockDelay = timer->blockDelay;
}

platform::Routine VisualActionTimerTrigger::TickRoutine(std::weak_ptr<VisualActionTimerTrigger> trigger) {
    // A loop rather than a routine per tick that awaits the next: the same waits, without a
    // nesting that deepens with every tick. The trigger is held only between the waits.
    for (;;) {
        float wait = 0;
        if (const auto held = trigger.lock())
            wait = held->blockDelay + held->tickDuration;  // both read as the wait begins
        else
            co_return;
        co_await platform::WaitForSeconds{wait};
        // The prototyper's tick reports its block's delay in here, before the next wait begins.
        if (const auto held = trigger.lock())
            held->InvokeVisualActionEvent();
        else
            co_return;
    }
}

REGISTER_ASSET(VisualActionTimerTrigger);

}  // namespace D_Framework::VisualPrototyping
