// InteractableItemBase: the base of every item the saucer's beam acts on (grabbable animals,
// cash blocks). It adds to the area base an interactable flag, which decides whether a beam
// contact may start anything, and two notices that the item's other components follow: a beam
// contact began, a beam contact ended.
#pragma once

#include "platform/core/Callback.h"
#include "saucer/SaucerRay.h"
#include "world/InteractableAreaBase.h"

namespace game {

class InteractableItemBase : public InteractableAreaBase<SaucerRay> {
public:
    platform::Event<> OnInteractionStarted;
    platform::Event<> OnInteractionStopped;

    bool IsInteractable() const { return isInteractable; }
    void ToggleInteractability(bool value) { isInteractable = value; }

    // Raise the notices; derived items add what the contact does to them.
    void Interact(SaucerRay& interactionTarget) override;
    void StopInteraction(SaucerRay& interactionTarget) override;

protected:
    InteractableItemBase() = default;

    bool isInteractable = true;
};

}  // namespace game
