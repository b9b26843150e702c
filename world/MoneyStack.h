// MoneyStack: the pile of cash beside the recycler. It turns every sale (SellFinished) into cash
// blocks from the pool that slide out of the recycler one after another, over the conveyor's
// end, into a grid of xLines x zLines blocks per layer, growing upward. Every block is worth the
// same whole number of gold: the sale's value divided among them, the remainder lost.
//
// A block's place follows the count of blocks out and not yet collected (the first block of an
// empty stack takes place 1, not 0), so a block made after some were collected may land on a
// place that is still taken. Every level start clears the blocks that are out, in every pile.
//
// While one level follows another both levels' stacks hear each sale; only the current level's
// answers it, so a sale is paid once.
//
// The current level's pile is saved on every change, the gold of its blocks and their count
// (SavedLevelProgress): when the level is made again on the next start, the pile comes back.
#pragma once

#include "core/events/EventController.h"
#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/routine/Routine.h"

#include <cstdint>

namespace game {

class CashBlock;

class MoneyStack final : public platform::Component {
public:
    // Settings.
    std::int32_t xLines = 3;                          // blocks per row along x
    std::int32_t zLines = 3;                          // rows per layer along z
    float transitionDuration = 1;                     // seconds of each leg of a block's slide
    platform::Ref<platform::Transform> origin;        // where a new block starts
    platform::Ref<platform::Transform> conveyorEdge;  // optional: the slide passes the conveyor's end
    platform::Vec3 moneyBlockScale{1};                // local scale of every block
    platform::Vec3 moneyBlockRotation{0};             // local Euler angles of every block
    platform::Vec3 itemDimensionCorrection{0};        // added to a block's size: the grid's gap
    float itemsPerSellMultiplier = 1;                 // blocks per object sold
    float itemGenerationDelay = 0.15f;                // seconds between two blocks of a sale

    template <class V>
    static void Fields(V& v, MoneyStack& c) {
        v("xLines", c.xLines);
        v("zLines", c.zLines);
        v("transitionDuration", c.transitionDuration);
        v("origin", c.origin);
        v("conveyorEdge", c.conveyorEdge);
        v("moneyBlockScale", c.moneyBlockScale);
        v("moneyBlockRotation", c.moneyBlockRotation);
        v("itemDimensionCorrection", c.itemDimensionCorrection);
        v("itemsPerSellMultiplier", c.itemsPerSellMultiplier);
        v("itemGenerationDelay", c.itemGenerationDelay);
    }
    void CheckData(platform::DataIssues& issues) const;

    // Blocks made and not yet collected.
    std::int32_t ActiveItemCount() const { return activeItemCount; }
    // The offset from the stack of place n (counted from 1) for blocks of the given size.
    platform::Vec3 GridOffset(std::int32_t slot, platform::Vec3 blockSize) const;
    // One block of the given worth; false when the pool had none to give.
    bool GenerateItem(std::int32_t pickupValue);
    // Developer command: one block worth 1 gold.
    void GenerateItemDebug() { GenerateItem(1); }
    // Whether this stack answers sales: it stands in the current level (or there are no levels).
    bool InCurrentLevel() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    platform::Routine GenerateItemsRoutine(std::int32_t soldItemsCount, float soldItemsValue);
    void OnSellFinished(const D_Framework::Events::EventPayload& payload);
    void OnLevelInitialized(const D_Framework::Events::EventPayload& payload);
    void OnItemCollected(std::int32_t paid);
    void SavePile() const;
    // Makes the saved pile's blocks again, the gold shared out as it was.
    void RestorePile();

    std::int32_t activeItemCount = 0;
    std::int32_t pileGold = 0;    // the gold of the blocks out
    std::int32_t pileBlocks = 0;  // how many blocks are out
    D_Framework::Events::D_EventHandler sellFinishedAction{this, &MoneyStack::OnSellFinished};
    D_Framework::Events::D_EventHandler levelInitializedAction{this, &MoneyStack::OnLevelInitialized};
};

}  // namespace game
