// VisualActionAbstractTrigger: what produces the ticks of a visual prototyper: a key press or a
// repeating timer. Triggers are data assets, shared by whoever names their file; their running
// state (the routine tracking the key or the time) lives in the asset.
#pragma once

#include "core/prototyping/VisualActionTriggerData.h"
#include "platform/core/Callback.h"
#include "platform/core/DataAsset.h"

#include <memory>
#include <string_view>

namespace D_Framework::VisualPrototyping {

using OnVisualActionTriggeredEventHandler = platform::Event<>;

class VisualActionAbstractTrigger : public platform::DataAsset,
                                    public std::enable_shared_from_this<VisualActionAbstractTrigger> {
public:
    OnVisualActionTriggeredEventHandler OnVisualActionTriggered;

    // Starts producing ticks, on the routine host.
    virtual void StartTracking() = 0;
    // Stops producing them; nothing once the routine host is gone (at the end of the run).
    virtual void Dispose() = 0;
    // What the prototyper reports after a tick.
    virtual void UpdateData(const VisualActionTriggerData& data) = 0;

    void InvokeVisualActionEvent() {
        if (!OnVisualActionTriggered.Empty()) OnVisualActionTriggered.Invoke();
    }

    // How log lines name it: its file, or "(made in code)".
    std::string_view Name() const { return FileName().empty() ? std::string_view("(made in code)") : FileName(); }

protected:
    // The routines of a trigger hold it weakly: a trigger nobody holds any more stops ticking
    // rather than being kept alive by its own routine.
    template <class T>
    std::weak_ptr<T> WeakSelf() {
        return std::static_pointer_cast<T>(weak_from_this().lock());
    }
};

}  // namespace D_Framework::VisualPrototyping
