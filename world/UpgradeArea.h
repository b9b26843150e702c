// UpgradeArea: the level's upgrade area. Filling it opens the upgrade panel and every exit closes
// it, filled or not: UpgradeAreaToggled carries true when it fills and false on each exit.
#pragma once

#include "saucer/Saucer.h"
#include "world/FillAreaBase.h"

namespace game {

class UpgradeArea final : public FillAreaBase<Saucer> {
public:
    template <class V>
    static void Fields(V& v, UpgradeArea& c) {
        FillAreaFields(v, c);
    }

    void StopInteraction(Saucer& interactionTarget) override;

protected:
    void FillCompleteInteract(Saucer& interactionTarget) override;
};

}  // namespace game
