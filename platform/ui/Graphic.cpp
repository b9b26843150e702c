/*
 * Works out the drawn alpha on each call and stores no result.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/CanvasGroup.h"

namespace platform {

float Graphic::EffectiveAlpha() const { return color_.a * CanvasGroup::StateAt(GetGameObject()).alpha; }

}  // namespace platform
