// CashBlock: a pooled block of cash that a sale piles up beside the recycler. The money stack
// hands it out, slides it into its place in the pile (Appear) and gives it its worth; the beam
// touching it collects it: the block flies up the beam into the saucer, pays its worth as gold,
// shows a "+{0}$" popup and goes back to its pool.
//
// A block is collected once per hand-out: its interactable flag is cleared as its flight starts
// and set again when the pool hands it out, so a beam that leaves and comes back during the
// flight does not pay twice. Deactivating a block (collected, or the pile cleared at a level
// start) ends its movement, takes it back under its pool parent and forgets who followed its
// collection, so each hand-out starts clean.
#pragma once

#include "platform/core/Callback.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenHandle.h"
#include "world/InteractableItemBase.h"

#include <cstdint>

namespace game {

class CashBlock final : public InteractableItemBase {
public:
    // The flight up the beam.
    static constexpr float COLLECT_DURATION = 1;

    // Invoked when the block has reached the saucer and its gold has been paid.
    platform::Event<std::int32_t> OnInteractionCompleted;  // with the gold the block paid

    template <class V>
    static void Fields(V& v, CashBlock& c) {
        InteractableAreaFields(v, c);
    }

    // Collects the block: it flies up the beam, from wherever it is (also while it slides out).
    void Interact(SaucerRay& interactionTarget) override;

    // Slides to the conveyor's end and on to its place, each leg over `duration`.
    void Appear(platform::Vec3 conveyorPosition, platform::Vec3 targetPosition, float duration);
    // Slides straight to its place over `duration`.
    void Appear(platform::Vec3 targetPosition, float duration);

    void SetPickupValue(std::int32_t value) { pickupValue = value; }
    std::int32_t PickupValue() const { return pickupValue; }
    // On its way up the beam.
    bool IsCollecting() const { return collectTween.IsActive(); }

    // What the blocks collected in the run paid, over all piles.
    struct CollectedRecord {
        std::int32_t blocks = 0;
        std::int64_t gold = 0;
    };
    static const CollectedRecord& Collected() { return collected; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FinishCollection();

    platform::Ref<platform::Transform> defaultParent;  // the pool's parent, taken on creation
    platform::TweenHandle appearTween;
    platform::TweenHandle collectTween;
    std::int32_t pickupValue = 0;

    static CollectedRecord collected;
    static const bool classStateResets;
};

}  // namespace game
