/*
 * Follows money from a sale to the gold count. A SellFinished event makes the stack split the sale
 * into pooled blocks, which slide one after another to places in a grid; the beam's Interact sends
 * a block flying up, and on arrival it pays its gold, shows a popup and returns to its pool. The
 * tests raise the events and call Interact themselves, then advance the engine by an exact number
 * of frames and read the stats, the stack's count and the active pooled objects. Components are
 * configured while their object is inactive and activated afterwards, so they start with their
 * settings in place.
 */
#include "support/Animals.h"
#include "support/EngineTest.h"
#include "support/GameStats.h"
#include "support/SaucerRig.h"

#include "core/events/EventController.h"
#include "core/pools/PoolController.h"
#include "platform/core/DeveloperCommands.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "world/CashBlock.h"
#include "world/MoneyStack.h"

#include <fenv.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using D_Framework::Events::EventController;
using D_Framework::Events::LevelInitializedData;
using D_Framework::Events::ObservedEventType;
using D_Framework::Events::SellFinishedData;
using game::CashBlock;
using game::MoneyStack;
using platform::GameObject;
using platform::Vec3;

namespace {

// The shipped cash block (a 0.6 x 0.25 x 0.35 box) and money popup from pools of their own, a
// stack at (10, 0, 0) with the defaults (3 x 3 blocks a layer, slides of 1 s, a block every
// 0.15 s) whose blocks start at (12, 0.5, 0), and the rig's beam to collect them. Gold starts
// at 0.
class CashTest : public EngineTest {
protected:
    // Meadow fills the levels member before anything else is built; with None it stays empty and
    // must not be dereferenced.
    enum class Levels { None, Meadow };
    // The pool sizes are parameters so that derived fixtures can run a pool dry or force the same
    // object to be used again.
    explicit CashTest(int cashBlocks = 30, Levels withLevels = Levels::None, int popups = 8) {
        if (withLevels == Levels::Meadow) levels.emplace(scene());  // before the stats, which look it up
        stats = &AddGameStats(scene());
        platform::DataReport report;
        library = platform::AssetLibrary::Load(HERDLIFT_SOURCE_DIR "/data", report);
        EXPECT_TRUE(report.Ok()) << report.ToString();
        GameObject& hud = scene().CreateObject("HUD");
        hud.AddComponent<platform::Canvas>();
        GameObject& pools = scene().CreateObject("Pools");
        pools.SetActive(false);
        auto& pool = pools.AddComponent<D_Framework::PoolController>();
        // The index is the pool's identity: blocks must sit at 2 and popups at 3, the numbers that
        // the error messages checked below carry. Slots 0 and 1 stay empty.
        pool.itemsToPool.resize(4);
        pool.itemsToPool[2].pooledObject = library->Get<platform::SceneTemplate>("templates/cash_block.json");
        pool.itemsToPool[2].pooledAmount = cashBlocks;
        pool.itemsToPool[3].pooledObject = library->Get<platform::SceneTemplate>("templates/money_popup.json");
        pool.itemsToPool[3].pooledAmount = popups;
        // Popups are labels, so they are pooled under the object that has the Canvas.
        pool.itemsToPool[3].parent = &hud.GetTransform();
        pools.SetActive(true);
        poolController = &pool;

        GameObject& object = scene().CreateObject("MoneyStack");
        object.SetActive(false);
        object.GetTransform().SetPosition({10, 0, 0});
        stack = &object.AddComponent<MoneyStack>();
        stack->origin = &SaucerRig::Child(scene(), "Origin", object.GetTransform(), {2, 0.5f, 0});
        object.SetActive(true);
        // The rig's trigger box is 1 wide and so spans x 13.5 to 14.5, while blocks travel between
        // x 12 and the grid near x 10. Blocks are thus collected only when a test calls Interact.
        rig.emplace(scene(), Vec3{14, 3, 0});  // beside the pile, not over it
        RunFrames(1);
    }

    static void Sell(int count, float value) {
        EventController::TriggerEvent(ObservedEventType::SellFinished, SellFinishedData{count, value});
    }
    // A sale whose split runs with the floating-point traps for a division by zero and an
    // invalid operation on: a split that divides by no blocks stops the test.
    static void SellTrapped(int count, float value) {
        // Exception flags stay raised until cleared. Clearing them before the traps go on keeps
        // earlier arithmetic out of what the sale is tested for.
        feclearexcept(FE_ALL_EXCEPT);
        feenableexcept(FE_DIVBYZERO | FE_INVALID);
        Sell(count, value);
        // The traps cover the sale call alone; the frames that run afterwards may do
        // floating-point work that is not under test.
        fedisableexcept(FE_DIVBYZERO | FE_INVALID);
    }
    // The blocks out, in the order the pool made them.
    std::vector<CashBlock*> Blocks() {
        // Pooled blocks exist in the scene all the time, so being active in the hierarchy is what
        // tells a block that is out from one that waits. Since the order is that of creation,
        // front and back mean the earliest and latest created of the active ones, not the first
        // and last handed out.
        std::vector<CashBlock*> out;
        for (const auto& object : scene().Objects())
            if (auto* block = object->GetComponent<CashBlock>(); block && object->ActiveInHierarchy())
                out.push_back(block);
        return out;
    }
    std::vector<std::string> PopupTexts() {
        std::vector<std::string> out;
        for (const auto& object : scene().Objects())
            if (object->Name() == "MoneyPopup" && object->ActiveInHierarchy())
                out.push_back(object->GetComponent<platform::TextLabel>()->Text());
        return out;
    }
    // The half rounds to the nearest frame at 60 a second. It matters: 1.05f * 60 comes to just
    // under 63 in float, and plain truncation would run 62 frames.
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 60 + 0.5f)); }
    void CollectAll() {
        // Blocks returns a vector of its own, so Interact may reparent blocks without disturbing
        // the loop.
        for (CashBlock* block : Blocks()) block->Interact(*rig->beam);
    }

    std::optional<MeadowLevels> levels;
    game::GameStatsController* stats = nullptr;
    std::unique_ptr<platform::AssetLibrary> library;
    D_Framework::PoolController* poolController = nullptr;
    MoneyStack* stack = nullptr;
    std::optional<SaucerRig> rig;
};

// 25 over 3 blocks is 8.33, floored to 8 each, which pays 24. The blocks come out at 0, 0.15 and
// 0.30 s, and the checks at 0.1, 0.2 and 0.35 s fall clear of those moments, so one frame of
// rounding can't change the counts.
TEST_F(CashTest, ASaleOfThreeWorth25PilesThreeBlocksOf8OneEvery015SecondsThatPay24) {
    Sell(3, 25);
    EXPECT_EQ(Blocks().size(), 1u) << "the first at once";
    RunSeconds(0.1f);
    EXPECT_EQ(Blocks().size(), 1u);
    RunSeconds(0.1f);
    EXPECT_EQ(Blocks().size(), 2u);
    RunSeconds(0.15f);
    ASSERT_EQ(Blocks().size(), 3u);
    EXPECT_EQ(stack->ActiveItemCount(), 3);
    for (CashBlock* block : Blocks()) EXPECT_EQ(block->PickupValue(), 8);

    // The third block left at 0.30 s and slides for 1 s, so at 1.35 s all three lie in their
    // places.
    RunSeconds(1);
    CollectAll();
    RunSeconds(0.5f);
    EXPECT_EQ(stats->statsState.goldCount, 0) << "paid on arrival, after a second's flight";
    // With the half second before it this makes 1.05 s, three frames more than the flight takes.
    RunSeconds(0.55f);
    EXPECT_EQ(stats->statsState.goldCount, 24) << "the remainder of 25 is not paid";
    EXPECT_EQ(PopupTexts(), (std::vector<std::string>{"+8$", "+8$", "+8$"}));
    EXPECT_TRUE(Blocks().empty()) << "back in the pool";
    EXPECT_EQ(stack->ActiveItemCount(), 0);
    EXPECT_EQ(CashBlock::Collected().blocks, 3);
    EXPECT_EQ(CashBlock::Collected().gold, 24);
}

// The number of blocks is the count times the multiplier, floored; the value of each is the sale's
// value over that number, floored again. The last two cases come to zero blocks, where an
// unguarded split would compute 25 / 0 or 0 / 0, the two operations SellTrapped traps.
TEST_F(CashTest, TheSaleIsSplitIntoWholeBlocks) {
    struct Case {
        const char* name;
        float multiplier;
        int count;
        float value;
        std::size_t blocks;
        int each;
    };
    const Case cases[] = {
        {"a multiplier of 1.5 makes floor(4.5) blocks of floor(6.25)", 1.5f, 3, 25, 4, 6},
        {"a sale worth nothing makes blocks worth nothing", 1, 2, 0, 2, 0},
        {"a multiplier that rounds down to no block makes none", 0.4f, 2, 25, 0, 0},
        {"a sale of no objects makes no block", 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stack->itemsPerSellMultiplier = c.multiplier;
        SellTrapped(c.count, c.value);
        // Long enough for the largest case: its fourth block comes out at 0.45 s.
        RunSeconds(1);
        const auto blocks = Blocks();
        EXPECT_EQ(blocks.size(), c.blocks);
        for (CashBlock* block : blocks) EXPECT_EQ(block->PickupValue(), c.each);
        // A level start clears the blocks that are out, so the next case counts only its own.
        EventController::TriggerEvent(ObservedEventType::LevelInitialized, LevelInitializedData{{}, {}, {}, false});
    }
}

// The flight ends as for any other block and the popup still appears; only the gold stays as it
// was.
TEST_F(CashTest, ACollectedBlockWorthNothingPaysNothingAndSaysSo) {
    Sell(1, 0);
    RunSeconds(1);
    CollectAll();
    RunSeconds(1.05f);
    EXPECT_EQ(stats->statsState.goldCount, 0);
    EXPECT_EQ(PopupTexts(), (std::vector<std::string>{"+0$"}));
}

// Slots count from 1 and the place at offset zero is never used in the first layer. The expected
// offsets follow slot % 3 along x, slot / 3 % 3 along z and slot / 9 in height: slot 5 gives (2w,
// 0, d), and slot 9 opens the second layer at (0, h, 0).
TEST_F(CashTest, TheGridFillsRowsThenLayersFromPlaceOne) {
    const Vec3 size{0.5f, 0.14f, 0.5f};
    const float w = size.x, h = size.y, d = size.z;
    const Vec3 expected[] = {{w, 0, 0},     {2 * w, 0, 0}, {0, 0, d},         {w, 0, d}, {2 * w, 0, d},
                             {0, 0, 2 * d}, {w, 0, 2 * d}, {2 * w, 0, 2 * d}, {0, h, 0}};
    for (int slot = 1; slot <= 9; ++slot) EXPECT_EQ(stack->GridOffset(slot, size), expected[slot - 1]) << slot;

    // The shipped block's collider gives the size; the correction adds a gap.
    stack->itemDimensionCorrection = {0.1f, 0, 0.1f};
    // Direct calls skip the 0.15 s spacing of a sale, so all nine slide together and one wait
    // covers them.
    for (int i = 0; i < 9; ++i) stack->GenerateItem(1);
    RunSeconds(1.05f);
    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 9u);
    // This comes to (0.6, 0.14, 0.6), so the first block must end at x 10.6 instead of 10.5.
    const Vec3 step = size + stack->itemDimensionCorrection;
    for (int i = 0; i < 9; ++i) {
        // Pairing block i with slot i + 1 relies on a fresh pool handing its blocks out in the
        // order it created them.
        const Vec3 at = blocks[static_cast<std::size_t>(i)]->GetTransform().Position();
        const Vec3 want = Vec3{10, 0, 0} + stack->GridOffset(i + 1, step);
        EXPECT_NEAR(at.x, want.x, 1e-4f) << i;
        EXPECT_NEAR(at.y, want.y, 1e-4f) << i;
        EXPECT_NEAR(at.z, want.z, 1e-4f) << i;
    }
}

// Positions are compared exactly: a slide must finish on its target, not merely near it. The
// straight block goes from (12, 0.5, 0) to slot 1 at x 10.5; the conveyed one takes a second to
// the edge and another to slot 2 at x 11.
TEST_F(CashTest, ABlockSlidesStraightToItsPlaceOrOverTheConveyorsEndInTwiceTheTime) {
    stack->GenerateItem(1);
    CashBlock& straight = *Blocks().front();
    EXPECT_EQ(straight.GetTransform().Position(), Vec3(12, 0.5f, 0)) << "it starts at the origin";
    RunSeconds(1);
    EXPECT_EQ(straight.GetTransform().Position(), Vec3(10.5f, 0, 0));

    stack->conveyorEdge = &SaucerRig::Child(scene(), "Edge", stack->GetTransform(), {2, 0.5f, 3});
    stack->GenerateItem(1);
    // Both blocks are active, and the second to come out is also the later created, so back finds
    // it.
    CashBlock* conveyed = Blocks().back();
    RunSeconds(1);
    EXPECT_EQ(conveyed->GetTransform().Position(), Vec3(12, 0.5f, 3)) << "at the conveyor's end after one leg";
    RunSeconds(1);
    EXPECT_EQ(conveyed->GetTransform().Position(), Vec3(11, 0, 0)) << "in place 2 after the second";
}

TEST_F(CashTest, ABlockTakenWhileSlidingFliesUpFromWhereItIs) {
    stack->GenerateItem(5);
    CashBlock& block = *Blocks().front();
    RunSeconds(0.25f);
    const Vec3 there = block.GetTransform().Position();
    block.Interact(*rig->beam);
    EXPECT_EQ(block.GetTransform().Parent(), rig->beamParent);
    // Reparenting has to keep the world position, or the block would jump as soon as it hangs
    // under the moving beam.
    EXPECT_EQ(block.GetTransform().Position(), there);
    RunFrames(1);
    EXPECT_LT(glm::distance(block.GetTransform().Position(), there), 0.5f) << "no jump to its place";
    RunSeconds(1);
    EXPECT_EQ(stats->statsState.goldCount, 5);
    EXPECT_FALSE(block.GetGameObject().ActiveSelf());
    // A block left under the beam's parent would travel with the saucer while it waits in the
    // pool.
    EXPECT_NE(block.GetTransform().Parent(), rig->beamParent) << "back under the pool's parent";
}

TEST_F(CashTest, ABlockOnItsWayUpIsNotCollectedAgainWhenTheBeamLeavesAndComesBack) {
    stack->GenerateItem(8);
    CashBlock& block = *Blocks().front();
    RunSeconds(1);
    block.Interact(*rig->beam);
    RunSeconds(0.3f);
    block.StopInteraction(*rig->beam);
    block.Interact(*rig->beam);
    // Counted from the first Interact this is 1.05 s, but only 0.75 s from the second. A flight
    // started over by the second call would not have paid yet.
    RunSeconds(0.75f);
    EXPECT_EQ(stats->statsState.goldCount, 8);
    EXPECT_EQ(PopupTexts().size(), 1u);
    // Time enough for a second flight to land, had the repeated Interact started one alongside the
    // first.
    RunSeconds(1);
    EXPECT_EQ(stats->statsState.goldCount, 8) << "paid once";
    EXPECT_EQ(stack->ActiveItemCount(), 0);

    // Handed out again, a block can be collected again.
    for (int i = 0; i < 30; ++i) stack->GenerateItem(2);
    // Thirty calls empty the pool of 30, so this block is out again whatever order the pool uses.
    // It is worth 2 now, which takes the gold from 8 to 10.
    block.Interact(*rig->beam);
    RunSeconds(1.05f);
    EXPECT_EQ(stats->statsState.goldCount, 10);
}

// Half a second brings out all three blocks, so the event meets one block in flight and two that
// are not collected. Clearing is not collecting: it neither pays nor lowers the stack's count.
TEST_F(CashTest, ALevelStartClearsEveryBlockAndKeepsTheCount) {
    Sell(3, 9);
    RunSeconds(0.5f);
    Blocks().front()->Interact(*rig->beam);
    EventController::TriggerEvent(ObservedEventType::LevelInitialized, LevelInitializedData{{}, {}, {}, false});
    EXPECT_TRUE(Blocks().empty());
    EXPECT_EQ(stack->ActiveItemCount(), 3) << "the count is left as it was";
    // Longer than the whole flight, so a payment that survived the clearing would show by now.
    RunSeconds(1.5f);
    EXPECT_EQ(stats->statsState.goldCount, 0) << "a block cleared in flight pays nothing";

    // A cleared block that comes out again does not lower the count when collected.
    stack->GenerateItem(1);
    // The new block raises the count from 3 to 4 and its collection brings it back to 3. If a
    // cleared block still reported to the stack from its earlier life, one collection would count
    // twice and leave 2.
    RunSeconds(1);
    CollectAll();
    RunSeconds(1.05f);
    EXPECT_EQ(stack->ActiveItemCount(), 3);
}

TEST_F(CashTest, TheDeveloperCommandMakesOneBlockWorthOne) {
    ASSERT_TRUE(platform::DeveloperCommands::Run("GenerateItemDebug"));
    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks.front()->PickupValue(), 1);
    EXPECT_EQ(stack->ActiveItemCount(), 1);
}

// Ten blocks of 2 arrive together while the pool has eight popups. Two payments find it empty, yet
// they add their gold, and both failures share one log entry.
TEST_F(CashTest, APopupPoolRunDryStillPaysEveryBlock) {
    platform::LogCapture log;
    Sell(10, 20);
    // The tenth block comes out at 1.35 s and ends its slide at 2.35 s.
    RunSeconds(2.5f);
    CollectAll();
    RunSeconds(1.05f);
    EXPECT_EQ(stats->statsState.goldCount, 20) << "every block pays";
    EXPECT_EQ(PopupTexts().size(), 8u) << "as many popups as the pool holds";
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "Pool 3 (MoneyPopup)"), 1);
}

class DryCashPoolTest : public CashTest {
protected:
    DryCashPoolTest() : CashTest(2) {}
};

// The sale is split as if the pool could serve it: 4 blocks of 5. Two come out and pay 10, and the
// other two are lost rather than spread over the blocks that exist or delivered later.
TEST_F(DryCashPoolTest, ASaleLargerThanThePoolPaysWhatCameOutAndLogsOnce) {
    platform::LogCapture log;
    Sell(4, 20);
    RunSeconds(1.5f);
    EXPECT_EQ(Blocks().size(), 2u);
    EXPECT_EQ(stack->ActiveItemCount(), 2);
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "Pool 2 (CashBlock)"), 1);
    CollectAll();
    RunSeconds(1.05f);
    EXPECT_EQ(stats->statsState.goldCount, 10);
    // The collected blocks are back, so this sale empties the pool a second time and would log
    // again if the error were not limited to once.
    Sell(4, 20);
    RunSeconds(1.5f);
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "Pool 2 (CashBlock)"), 1) << "once a run";
}

// Pools of one block and one popup: every sale gets the same two back.
class CashSecondLifeTest : public CashTest {
protected:
    CashSecondLifeTest() : CashTest(1, Levels::None, 1) {}
    // Looks at inactive popups too and gives -1 when there is none. With a pool of one there is no
    // doubt which popup is meant.
    float PopupAlpha() {
        for (const auto& object : scene().Objects())
            if (object->Name() == "MoneyPopup") return object->GetComponent<platform::TextLabel>()->Color().a;
        return -1;
    }
};

// Two rounds with different values on the same objects: a value, listener or fade left from the
// first would show in the second as wrong gold, a wrong count or a wrong alpha.
TEST_F(CashSecondLifeTest, ABlockAndAPopupTakenAgainPayAndShowAsTheFirstTime) {
    const CashBlock* block = nullptr;
    float firstAlpha = -1;
    for (const int value : {5, 7}) {
        SCOPED_TRACE(value);
        const auto goldBefore = stats->statsState.goldCount;
        Sell(1, static_cast<float>(value));
        RunSeconds(1);
        ASSERT_EQ(Blocks().size(), 1u);
        if (!block) block = Blocks()[0];
        EXPECT_EQ(Blocks()[0], block) << "the pool's one block";
        EXPECT_EQ(stack->ActiveItemCount(), 1);

        CollectAll();
        RunSeconds(1.05f);
        EXPECT_EQ(stats->statsState.goldCount, goldBefore + value) << "paid once";
        EXPECT_EQ(stack->ActiveItemCount(), 0) << "the stack hears of the collection once";
        EXPECT_EQ(PopupTexts(), (std::vector<std::string>{"+" + std::to_string(value) + "$"}));
        // Both rounds read the alpha after the same number of frames from the collection, which is
        // why the later comparison can be exact.
        if (firstAlpha < 0) firstAlpha = PopupAlpha();
        EXPECT_EQ(PopupAlpha(), firstAlpha) << "the popup fades from the start again";
        RunSeconds(3);
        EXPECT_TRUE(PopupTexts().empty()) << "the popup is back in its pool";
    }
}

// While one level follows another, both have their stack: the current level's pays the sale.
class CashBetweenLevelsTest : public CashTest {
protected:
    CashBetweenLevelsTest() : CashTest(30, Levels::Meadow) {}
    // Being a child of the level is what ties the stack to it. The stack's own transform serves as
    // origin, since these tests look at counts and not at the path of the slide.
    MoneyStack& StackIn(game::Level& level) {
        GameObject& object = scene().CreateObject("MoneyStack", &level.GetTransform());
        object.SetActive(false);
        auto& added = object.AddComponent<MoneyStack>();
        added.origin = &object.GetTransform();
        object.SetActive(true);
        return added;
    }
};

// Three stacks hear the same event: one in the old level, one in the current level and the
// fixture's, which has no level. If more than one answered, a sale would pay several times over.
TEST_F(CashBetweenLevelsTest, OnlyTheCurrentLevelsStackAnswersASale) {
    levels->controller->CreateLevel(0);
    MoneyStack& old = StackIn(levels->Current());
    levels->Advance(2.5f);
    MoneyStack& current = StackIn(levels->Current());
    Sell(2, 10);
    // The second block comes out at 0.15 s, so by now a wrong stack would have counted blocks as
    // well.
    RunSeconds(0.5f);
    EXPECT_EQ(current.ActiveItemCount(), 2);
    EXPECT_EQ(old.ActiveItemCount(), 0) << "the level that is going pays nothing";
    EXPECT_EQ(stack->ActiveItemCount(), 0) << "nor does a stack outside the levels";
}

}  // namespace
