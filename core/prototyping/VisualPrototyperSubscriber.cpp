/*
 * Joins the scene's prototyper in Awake and then serves its calls on each tick: run the block of
 * an index, and give that block's longest delay. Both check HasBlock first, so a shorter list sits
 * out the later ticks.
 */
#include "core/prototyping/VisualPrototyperSubscriber.h"

#include "core/prototyping/VisualPrototyper.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace D_Framework::VisualPrototyping {

void VisualPrototyperSubscriber::ExecuteSubscriberActionBlock(std::int32_t index) {
    if (HasBlock(index)) visualActions[index].ExecuteActionBlock(*this);
}

float VisualPrototyperSubscriber::GetMaxBlockDelay(std::int32_t index) const {
    return HasBlock(index) ? visualActions[index].MaxBlockDelay() : 0;
}

void VisualPrototyperSubscriber::Awake() {
    // The search happens once, so a prototyper created later is not joined.
    if (VisualPrototyper* prototyper = GetScene().FindComponent<VisualPrototyper>()) prototyper->Subscribe(*this);
}

REGISTER_COMPONENT(VisualPrototyperSubscriber);

}  // namespace D_Framework::VisualPrototyping
