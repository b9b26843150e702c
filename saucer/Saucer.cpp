/*
 * Caches the beam once in Awake, so Ray() has nothing to give before that has run.
 */
#include "saucer/Saucer.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "saucer/SaucerRay.h"

namespace game {

SaucerRay* Saucer::Ray() const { return saucerRay.Get(); }

void Saucer::Awake() { saucerRay = GetComponentInChildren<SaucerRay>(true); }

REGISTER_COMPONENT(Saucer);

}  // namespace game
