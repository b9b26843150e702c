// LoggingFillArea: a fill area of the saucer that only writes a line to the log when it fills.
// It stands in for the recycling, upgrade and next-level areas until they have behaviour.
#pragma once

#include "saucer/Saucer.h"
#include "world/FillAreaBase.h"

namespace game {

class LoggingFillArea final : public FillAreaBase<Saucer> {
public:
    template <class V>
    static void Fields(V& v, LoggingFillArea& c) {
        FillAreaFields(v, c);
    }

protected:
    void FillCompleteInteract(Saucer& interactionTarget) override;
};

}  // namespace game
