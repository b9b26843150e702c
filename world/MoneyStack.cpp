/*
 * Turns a finished sale into cash blocks that come out one by one and pile up in a grid. The
 * sale's notice starts a coroutine, which splits the value evenly over a number of blocks; each
 * block is then taken from the pool, given a place from the running count of blocks out, and sent
 * there. That count is shared by all running coroutines and falls again as blocks are collected.
 */
#include "world/MoneyStack.h"

#include "core/Yield_Utilities.h"
#include "core/pools/PoolController.h"
#include "game/LevelController.h"
#include "platform/core/DeveloperCommands.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "world/CashBlock.h"

#include <cmath>
#include <variant>

namespace game {

using D_Framework::Events::EventController;
using D_Framework::Events::EventPayload;
using D_Framework::Events::ObservedEventType;
using D_Framework::Events::SellFinishedData;
using platform::Vec3;

// The grid's sides are divisors in GridOffset, so a 0 would divide by zero there. The negated
// comparisons also report a NaN, for which >= is false.
void MoneyStack::CheckData(platform::DataIssues& issues) const {
    if (xLines < 1) issues.Error("xLines", "expected at least 1 block per row");
    if (zLines < 1) issues.Error("zLines", "expected at least 1 row per layer");
    if (!(transitionDuration >= 0)) issues.Error("transitionDuration", "expected seconds, 0 or more");
    if (!origin) issues.Error("origin", "the point where new blocks start is missing");
    if (!(itemsPerSellMultiplier >= 0)) issues.Error("itemsPerSellMultiplier", "expected 0 or more blocks per object");
    if (!(itemGenerationDelay >= 0)) issues.Error("itemGenerationDelay", "expected seconds, 0 or more");
}

void MoneyStack::Awake() {
    EventController::AddListener(ObservedEventType::SellFinished, sellFinishedAction);
    EventController::AddListener(ObservedEventType::LevelInitialized, levelInitializedAction);
}

void MoneyStack::OnDestroy() {
    EventController::RemoveListener(ObservedEventType::SellFinished, sellFinishedAction);
    EventController::RemoveListener(ObservedEventType::LevelInitialized, levelInitializedAction);
}

void MoneyStack::OnSellFinished(const EventPayload& payload) {
    // The level that is going hears the sale too; the current one pays it.
    if (!InCurrentLevel()) return;
    const auto& sold = std::get<SellFinishedData>(payload);
    // Each sale gets its own coroutine, so a second sale can start while the first is still
    // putting out blocks; both then draw places from the same count.
    StartCoroutine(GenerateItemsRoutine(sold.soldItemCount, sold.soldItemValue));
}

bool MoneyStack::InCurrentLevel() const {
    // Without levels (a scene of its own) the stack stands for itself.
    const LevelController* levels = LevelController::Instance();
    return !levels || !levels->CurrentLevel() || levels->IsInCurrentLevel(GetTransform());
}

void MoneyStack::OnLevelInitialized(const EventPayload& /*payload*/) {
    // Every pile at once; the count of blocks out is left as it is.
    if (D_Framework::PoolController* pools = D_Framework::PoolController::Instance())
        pools->DisableAllPooledElements(D_Framework::PooledObjectType::CashBlock);
}

platform::Routine MoneyStack::GenerateItemsRoutine(std::int32_t soldItemsCount, float soldItemsValue) {
    // Both divisions round down. With a multiplier of 0.5, 5 objects sold for 25 give floor(2.5) =
    // 2 blocks of floor(12.5) = 12 each: 24 is paid out and the remainder is dropped.
    const std::int32_t generatedItemCount =
        platform::TruncateSaturating(std::floor(itemsPerSellMultiplier * static_cast<float>(soldItemsCount)));
    // No block, no division: the sale's value is lost.
    if (generatedItemCount <= 0) co_return;
    const std::int32_t itemValue =
        platform::TruncateSaturating(std::floor(soldItemsValue / static_cast<float>(generatedItemCount)));
    for (std::int32_t i = 0; i < generatedItemCount; ++i) {
        GenerateItem(itemValue);
        // The wait comes after a block, so the first one appears without a delay.
        co_await D_Framework::Yield_Utilities::Get(itemGenerationDelay);
    }
}

// Fills along x first, then z, then upwards. With xLines 3 and zLines 2, slot 7 gives column 1,
// row (7 / 3) % 2 = 0 and layer 7 / 6 = 1: one block along x, on the second layer.
Vec3 MoneyStack::GridOffset(std::int32_t slot, Vec3 blockSize) const {
    const std::int32_t column = slot % xLines;
    const std::int32_t row = (slot / xLines) % zLines;
    const std::int32_t layer = slot / (xLines * zLines);
    return {blockSize.x * static_cast<float>(column), blockSize.y * static_cast<float>(layer),
            blockSize.z * static_cast<float>(row)};
}

bool MoneyStack::GenerateItem(std::int32_t pickupValue) {
    // A pool run dry has logged it once; the blocks that came out still pay.
    using D_Framework::PoolController;
    auto* block = PoolController::GetPooledComponent<CashBlock>(PoolController::PooledObjectType::CashBlock);
    // Leaves before the count goes up, so a block that never came out takes no place. The
    // coroutine ignores the result and goes on to its next block.
    if (!block) return false;
    platform::GameObject& element = block->GetGameObject();
    platform::Transform& transform = element.GetTransform();
    transform.SetPosition(origin ? origin->Position() : GetTransform().Position());
    ++activeItemCount;

    const auto* box = element.GetComponent<platform::BoxCollider>();
    // Without a box collider the correction alone sets the spacing.
    const Vec3 blockSize = (box ? box->size : Vec3{0}) + itemDimensionCorrection;
    const Vec3 offset = GridOffset(activeItemCount, blockSize);
    transform.SetLocalScale(moneyBlockScale);
    transform.SetLocalEulerAngles(moneyBlockRotation);

    block->SetPickupValue(pickupValue);
    block->OnInteractionCompleted.Add({this, &MoneyStack::OnItemCollected});

    // World positions: the pool's parent stands at the origin, unturned and unscaled.
    const Vec3 target = GetTransform().Position() + offset;
    if (conveyorEdge)
        block->Appear(conveyorEdge->Position(), target, transitionDuration);
    else
        block->Appear(target, transitionDuration);
    return true;
}

void MoneyStack::OnItemCollected() { --activeItemCount; }

REGISTER_COMPONENT(MoneyStack);

// Acts on the first stack found in the current level and then stops; without a scene or such a
// stack it does nothing.
REGISTER_DEVELOPER_COMMAND(GenerateItemDebug, [] {
    const platform::Scene* scene = platform::Scene::Current();
    if (!scene) return;
    for (const auto& object : scene->Objects()) {
        auto* stack = object->GetComponent<MoneyStack>();
        if (stack && stack->InCurrentLevel()) {
            stack->GenerateItemDebug();
            return;
        }
    }
});

}  // namespace game
