// VisualActionBlock: a numbered block of visual actions, run on one tick of a prototyping
// trigger. The actions before the first one with a delay run at once; from that one on, each
// waits its own delay after the one before it (a delay of 0 waits for the next frame), on the
// routine host. The delayed part runs from its own copy of those actions, so it goes on when the
// component holding the block is gone; an action whose target is gone is skipped.
#pragma once

#include "core/prototyping/VisualAction.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

#include <cstdint>
#include <vector>

namespace D_Framework::VisualPrototyping {

class VisualActionBlock {
public:
    // Where the delayed part of a block begins.
    struct VisualActionBlockDelaySearchData {
        bool hasDelay;
        std::int32_t delayActionIndex;  // -1 without a delay
        VisualActionBlockDelaySearchData(bool _hasDelay, std::int32_t _index)
            : hasDelay(_hasDelay), delayActionIndex(_index) {}
    };

    std::vector<VisualAction> actionBlock;
    std::int32_t currentActionIndex = 0;  // the next action of the running delayed part

    template <class V>
    static void Fields(V& v, VisualActionBlock& c) {
        v("actionBlock", c.actionBlock);
    }

    // `owner` is the component whose settings hold the block: currentActionIndex follows the
    // delayed part while it exists.
    void ExecuteActionBlock(platform::Component& owner);
    // The longest delay of its actions, never below 0.
    float MaxBlockDelay() const;
    // The first action, from the front, whose delay is not 0.
    VisualActionBlockDelaySearchData DetermineRoutineUse() const;

private:
    platform::Routine BlockRoutine(std::vector<VisualAction> delayed, platform::Ref<platform::Component> owner);
};

}  // namespace D_Framework::VisualPrototyping
