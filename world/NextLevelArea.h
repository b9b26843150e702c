// NextLevelArea: the level's way on, shown once the level is won. When the saucer's stay has
// filled it, the next level is created one level step further, the saucer jumps to its start,
// and this level (with the area) goes when the jump has landed. It fires once in its life: a
// saucer that leaves and comes back during the jump changes nothing.
#pragma once

#include "saucer/Saucer.h"
#include "world/FillAreaBase.h"

namespace game {

class NextLevelArea final : public FillAreaBase<Saucer> {
public:
    // The jump to the next level lasts as long as the old level stays.
    static constexpr float LEVEL_TRANSITION_SECONDS = 2.5f;

    float transitionJumpHeight = 1;  // setting: height of the saucer's jump, world units

    template <class V>
    static void Fields(V& v, NextLevelArea& c) {
        FillAreaFields(v, c);
        v("transitionJumpHeight", c.transitionJumpHeight);
    }

protected:
    void FillCompleteInteract(Saucer& interactionTarget) override;

private:
    bool hasFired = false;
};

}  // namespace game
