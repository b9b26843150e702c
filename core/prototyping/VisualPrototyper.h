// VisualPrototyper: a designer's tool for staging sequences of visual actions in scene data alone.
// On every tick of its trigger (a key press or a timer) it runs its next numbered block of
// actions and the block of the same number of every VisualPrototyperSubscriber in the scene, and
// tells the trigger the longest delay among them, which a timer waits out before its next tick.
// No game logic depends on it; it runs only where a scene holds one.
//
// It subscribes to its trigger before its first frame (not when enabled): by then every
// subscriber of the scene has found it.
#pragma once

#include "core/prototyping/VisualActionAbstractTrigger.h"
#include "core/prototyping/VisualActionBlock.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <vector>

namespace D_Framework::VisualPrototyping {

class VisualPrototyperSubscriber;

class VisualPrototyper final : public platform::Component {
public:
    platform::AssetRef<VisualActionAbstractTrigger> visualActionTrigger;
    std::vector<VisualActionBlock> actionBlocks;

    template <class V>
    static void Fields(V& v, VisualPrototyper& c) {
        v("visualActionTrigger", c.visualActionTrigger);
        v("actionBlocks", c.actionBlocks);
    }
    template <class O>
    static void Operations(O& o) {
        o("SwitchTrigger", &VisualPrototyper::SwitchTrigger);
    }
    void CheckData(platform::DataIssues& issues) const;

    // Adds a subscriber whose blocks run with this prototyper's (no check for duplicates).
    void Subscribe(VisualPrototyperSubscriber& visualPrototyperSubscriber);
    // Ticks from now on come from the new trigger; the old one stops. The count of ticks goes on.
    void SwitchTrigger(platform::AssetRef<VisualActionAbstractTrigger> newTrigger);

    // Ticks so far: the index of the block the next tick runs.
    std::int32_t TriggerPressCount() const { return triggerPressCount; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Tick();
    // The longest delay among the blocks of this index, never below 0.
    float EvaluateBlockDelay(std::int32_t index) const;

    std::int32_t triggerPressCount = 0;
    std::vector<platform::Ref<VisualPrototyperSubscriber>> subscribers;
    platform::Callback<void()> tickHandler{this, &VisualPrototyper::Tick};
};

}  // namespace D_Framework::VisualPrototyping
