/*
 * Raises the two contact notices without consulting the interactable flag or the beam passed in.
 */
#include "world/InteractableItemBase.h"

namespace game {

void InteractableItemBase::Interact(SaucerRay& /*interactionTarget*/) { OnInteractionStarted.Invoke(); }

void InteractableItemBase::StopInteraction(SaucerRay& /*interactionTarget*/) { OnInteractionStopped.Invoke(); }

}  // namespace game
