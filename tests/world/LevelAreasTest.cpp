/*
 * Drives three kinds of level area by calling Interact and StopInteraction on them and letting
 * counted frames run. What an area did is read from the events the bus recorded, the beam, the
 * current level and the stored level number. The tests share one first level and one saucer, built
 * by the fixture. Frame counts matter throughout, since a fill, a sale and a jump each take time
 * to finish.
 */
#include "support/Animals.h"
#include "support/BusRecorder.h"
#include "support/EngineTest.h"
#include "support/GameStats.h"
#include "support/SaucerRig.h"

#include "game/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "world/NextLevelArea.h"
#include "world/RecycleArea.h"
#include "world/UpgradeArea.h"

#include <optional>
#include <stdexcept>
#include <string_view>
#include <variant>
#include <vector>

using D_Framework::Events::ObservedEventType;
using D_Framework::Events::SellFinishedData;
using game::Saucer;
using platform::Vec3;

namespace {

// The first meadow and the rig's saucer (capacity 3). Entries and exits are handed to the areas
// directly, between frames; an area fills in 36 frames.
class LevelAreasTest : public EngineTest {
protected:
    // The members declared with initializers exist before this body runs, so bus is already
    // recording while the level is created.
    LevelAreasTest() {
        AddGameStats(scene());
        rig.emplace(scene());
        saucer = rig->saucer;
        levels.controller->CreateLevel(0);
        RunFrames(1);
    }
    template <class Area>
    Area& AreaOf(const game::Level& level, std::string_view name) const {
        const platform::Transform& root = level.GetTransform();
        // Searches direct children of the level's root, not deeper ones. The match is dereferenced
        // at once, so the named object must carry an Area component.
        for (std::size_t i = 0; i < root.ChildCount(); ++i)
            if (root.GetChild(i)->GetGameObject().Name() == name) return *root.GetChild(i)->GetComponent<Area>();
        throw std::logic_error("no such area");
    }
    // Returns the toggles in the order heard, true for opened and false for closed, so one
    // comparison checks both their number and their sequence.
    std::vector<bool> Toggles() const {
        std::vector<bool> toggles;
        for (const auto& heard : bus.heard)
            if (heard.type == ObservedEventType::UpgradeAreaToggled) toggles.push_back(std::get<bool>(heard.payload));
        return toggles;
    }

    MeadowLevels levels{scene()};  // before the stats, which look it up
    // Optional so that the rig can be built in the constructor body, after the stats have been
    // added to the scene.
    std::optional<SaucerRig> rig;
    Saucer* saucer = nullptr;
    BusRecorder bus{ObservedEventType::UpgradeAreaToggled, ObservedEventType::FillAreaEntered,
                    ObservedEventType::GrabbedItemCountChanged, ObservedEventType::SellFinished};
};

TEST_F(LevelAreasTest, TheUpgradeAreaOpensThePanelWhenFullAndClosesItOnEveryExit) {
    auto& area = AreaOf<game::UpgradeArea>(levels.Current(), "UpgradeArea");
    area.Interact(*saucer);
    // Ten of the 36 frames, so the exit comes well before the area is full.
    RunFrames(10);
    area.StopInteraction(*saucer);
    EXPECT_EQ(Toggles(), (std::vector<bool>{false})) << "also when it never filled";

    RunFrames(40);
    area.Interact(*saucer);
    RunFrames(36);
    EXPECT_EQ(Toggles(), (std::vector<bool>{false, true}));
    area.StopInteraction(*saucer);
    EXPECT_EQ(Toggles(), (std::vector<bool>{false, true, false}));
}

TEST_F(LevelAreasTest, TheRecyclingAreaFilledWithAnEmptyCargoDoesNothingMore) {
    auto& area = AreaOf<game::RecycleArea>(levels.Current(), "RecyclingArea");
    // Drops whatever was recorded during setup, so that the size check below counts this entry
    // alone.
    bus.Clear();
    area.Interact(*saucer);
    // Runs 24 frames past the fill, leaving time for a sale to show itself if one were started.
    RunFrames(60);
    EXPECT_EQ(bus.heard.size(), 1u);
    EXPECT_EQ(bus.Count(ObservedEventType::FillAreaEntered), 1u);
    EXPECT_FALSE(rig->beam->IsRecycling());
}

TEST_F(LevelAreasTest, TheRecyclingAreaSellsTheCargoToItsTarget) {
    auto& area = AreaOf<game::RecycleArea>(levels.Current(), "RecyclingArea");
    game::GrabbableObject& animal = AddAnimal(scene(), {.isGrabbedInstantly = true});
    // The animal has to be cargo before the area fills, hence the frames run before the saucer
    // enters.
    animal.Interact(*rig->beam);
    RunFrames(31);
    area.Interact(*saucer);
    RunFrames(36);
    EXPECT_TRUE(rig->beam->IsRecycling());
    RunFrames(15);
    ASSERT_EQ(bus.Count(ObservedEventType::SellFinished), 1u);
    // Reads the last event heard, so this also requires that nothing recorded follows the sale's
    // end; std::get throws on another payload type.
    EXPECT_EQ(std::get<SellFinishedData>(bus.heard.back().payload).soldItemCount, 1);
    EXPECT_EQ(animal.GetTransform().Position(), Vec3(8, 1, 5));
}

// The jump lasts 2.5 s (150 frames), as long as the old level stays.
TEST_F(LevelAreasTest, TheNextLevelAreaMovesTheGameOnOnceAndTheSaucerJumpsThere) {
    // A Ref turns false once its level is destroyed, which the end of the test uses to time the
    // old level's removal.
    platform::Ref<game::Level> first = &levels.Current();
    first->WinDebug();
    RunFrames(1);
    auto& area = AreaOf<game::NextLevelArea>(*first, "NextLevelArea");
    area.Interact(*saucer);
    RunFrames(36);
    game::Level& next = levels.Current();
    ASSERT_NE(&next, first.Get());
    EXPECT_EQ(next.GetTransform().Position(), Vec3(0, 0, 20));
    EXPECT_EQ(engine->Preferences().GetInt("CurrentLevel", -1), 1);

    // Half of the 150 frames, where the height of a jump shows best.
    RunFrames(75);
    EXPECT_GT(saucer->GetTransform().Position().y, 3) << "a jump, not a glide";
    area.StopInteraction(*saucer);
    area.Interact(*saucer);  // still full: it would fire at once
    EXPECT_EQ(&levels.Current(), &next);
    EXPECT_EQ(engine->Preferences().GetInt("CurrentLevel", -1), 1);

    // 75 + 74 = 149 frames since the fill: the old level must still be there, and the next frame,
    // the 150th, removes it.
    RunFrames(74);
    EXPECT_TRUE(first);
    RunFrames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(saucer->GetTransform().Position(), next.StartLevelPosition());
}

}  // namespace
