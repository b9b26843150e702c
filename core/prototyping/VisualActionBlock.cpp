#include "core/prototyping/VisualActionBlock.h"

#include "core/MB_Utilities.h"

#include <algorithm>

namespace D_Framework::VisualPrototyping {

void VisualActionBlock::ExecuteActionBlock(platform::Component& owner) {
    const VisualActionBlockDelaySearchData search = DetermineRoutineUse();
    const auto atOnce = search.hasDelay ? static_cast<std::size_t>(search.delayActionIndex) : actionBlock.size();
    for (std::size_t i = 0; i < atOnce; ++i) actionBlock[i].InvokeVisualAction();
    if (!search.hasDelay) return;
    currentActionIndex = search.delayActionIndex;
    MB_Utilities::StartHostCoroutine(
        BlockRoutine({actionBlock.begin() + search.delayActionIndex, actionBlock.end()}, owner));
}

float VisualActionBlock::MaxBlockDelay() const {
    float longest = 0;
    for (const VisualAction& action : actionBlock) longest = std::max(longest, action.ActionDelay());
    return longest;
}

VisualActionBlock::VisualActionBlockDelaySearchData VisualActionBlock::DetermineRoutineUse() const {
    for (std::size_t i = 0; i < actionBlock.size(); ++i)
        if (actionBlock[i].ActionDelay() != 0) return {true, static_cast<std::int32_t>(i)};
    return {false, -1};
}

platform::Routine VisualActionBlock::BlockRoutine(std::vector<VisualAction> delayed,
                                                  platform::Ref<platform::Component> owner) {
    // One walk through the delayed part rather than a routine per action that awaits the next:
    // the same waits, without a nesting that deepens with every action.
    for (const VisualAction& action : delayed) {
        co_await platform::WaitForSeconds{action.ActionDelay()};
        action.InvokeVisualAction();
        if (owner) ++currentActionIndex;  // the block goes with its owner
    }
}

}  // namespace D_Framework::VisualPrototyping
