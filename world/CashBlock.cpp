#include "world/CashBlock.h"

#include "core/pools/PoolController.h"
#include "game/GameStatsController.h"
#include "platform/core/ClassState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/TweenManager.h"
#include "presentation/GameSounds.h"
#include "presentation/MoneyPopup.h"
#include "saucer/SaucerRay.h"

namespace game {

namespace {

// The flight's path up the beam is sampled this many times per segment.
constexpr int COLLECT_PATH_RESOLUTION = 10;

}  // namespace

CashBlock::CollectedRecord CashBlock::collected;
const bool CashBlock::classStateResets = (platform::ClassState::OnReset([] { collected = {}; }), true);

void CashBlock::Awake() { defaultParent = GetTransform().Parent(); }

void CashBlock::OnEnable() { isInteractable = true; }

void CashBlock::OnDisable() {
    appearTween.Kill();
    collectTween.Kill();
    // Whoever followed this hand-out is done with it, also when the block never arrived.
    OnInteractionCompleted.Clear();
    if (GetTransform().Parent() != defaultParent.Get()) GetTransform().SetParent(defaultParent.Get(), true);
}

void CashBlock::Appear(platform::Vec3 conveyorPosition, platform::Vec3 targetPosition, float duration) {
    auto& tweens = GetScene().Service<platform::TweenManager>();
    platform::Transform& transform = GetTransform();
    appearTween.Kill();
    appearTween = tweens.Sequence()
                      .Append(tweens.DoLocalMove(transform, conveyorPosition, duration))
                      .Append(tweens.DoLocalMove(transform, targetPosition, duration));
}

void CashBlock::Appear(platform::Vec3 targetPosition, float duration) {
    appearTween.Kill();
    appearTween = GetScene().Service<platform::TweenManager>().DoLocalMove(GetTransform(), targetPosition, duration);
}

void CashBlock::Interact(SaucerRay& interactionTarget) {
    // Once per hand-out: a block on its way up is not collected again.
    if (!isInteractable) return;
    isInteractable = false;
    InteractableItemBase::Interact(interactionTarget);

    platform::Transform& transform = GetTransform();
    transform.SetParent(interactionTarget.BeamParent(), true);
    // Taken while still sliding out: it flies up from where it is.
    appearTween.Kill();
    // From where the block is, in the beam parent's space, up to the beam's origin.
    collectTween = GetScene()
                       .Service<platform::TweenManager>()
                       .DoLocalPath(transform, interactionTarget.BeamWaypointPositions(), COLLECT_DURATION,
                                    COLLECT_PATH_RESOLUTION)
                       .OnComplete([this] { FinishCollection(); });
}

void CashBlock::FinishCollection() {
    collectTween = {};  // ended: this is its completion
    if (GameStatsController* stats = GameStatsController::Instance()) stats->TryChangeGoldCount(pickupValue);
    if (GameSounds* sounds = GameSounds::Instance()) sounds->CoinCollected();
    ++collected.blocks;
    collected.gold += pickupValue;
    // A pool run dry has logged it; the gold is paid all the same.
    using D_Framework::PoolController;
    if (auto* popup = PoolController::GetPooledComponent<MoneyPopup>(PoolController::PooledObjectType::MoneyPopup)) {
        popup->SetPosition(GetTransform().Position());
        popup->ResetPopupState();
        popup->SetTextValue(pickupValue);
        popup->Launch();
    }
    OnInteractionCompleted.Invoke();
    // Back to its pool; going inactive takes it back under the pool's parent too.
    GetGameObject().SetActive(false);
}

REGISTER_COMPONENT(CashBlock);

}  // namespace game
