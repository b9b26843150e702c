// What a prototyper tells its trigger after each tick. Only the timer trigger reads it: the
// longest delay of the block just run, which it waits out before its next tick.
#pragma once

namespace D_Framework::VisualPrototyping {

struct VisualActionTriggerData {
    virtual ~VisualActionTriggerData() = default;
};

struct VisualActionTimerTriggerData final : VisualActionTriggerData {
    float blockDelay;  // seconds
    explicit VisualActionTimerTriggerData(float _blockDelay) : blockDelay(_blockDelay) {}
};

}  // namespace D_Framework::VisualPrototyping
