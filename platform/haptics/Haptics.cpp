/*
 * Counts every pulse before handing it to an installed backend.
 */
#include "platform/haptics/Haptics.h"

namespace platform {

void Haptics::ImpactMedium(bool vibrationFallback) {
    ++pulseCount_;
    if (backend_) backend_->ImpactMedium(vibrationFallback);
}

}  // namespace platform
