#include "platform/ui/ParticleEffect.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

REGISTER_COMPONENT(ParticleEffect);

}  // namespace platform
