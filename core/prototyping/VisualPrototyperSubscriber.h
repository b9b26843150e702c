// VisualPrototyperSubscriber: numbered blocks of visual actions that run with those of the
// scene's VisualPrototyper, block i on its tick i. It finds the prototyper in its creation step;
// a subscriber that is destroyed is skipped from then on.
#pragma once

#include "core/prototyping/VisualActionBlock.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <vector>

namespace D_Framework::VisualPrototyping {

class VisualPrototyperSubscriber final : public platform::Component {
public:
    std::vector<VisualActionBlock> visualActions;

    template <class V>
    static void Fields(V& v, VisualPrototyperSubscriber& c) {
        v("visualActions", c.visualActions);
    }

    // Runs its block of that index, when it has one.
    void ExecuteSubscriberActionBlock(std::int32_t index);
    // The longest delay of its block of that index; 0 without one.
    float GetMaxBlockDelay(std::int32_t index) const;

protected:
    void Awake() override;

private:
    bool HasBlock(std::int32_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < visualActions.size();
    }
};

}  // namespace D_Framework::VisualPrototyping
