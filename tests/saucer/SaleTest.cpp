#include "support/Animals.h"
#include "support/BusRecorder.h"
#include "support/EngineTest.h"
#include "support/GameStats.h"
#include "support/SaucerRig.h"

#include "game/GrabbableObjectValueStorage.h"
#include "game/Level.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

using D_Framework::Events::GrabbedItemCountChangedData;
using D_Framework::Events::LevelProgressChangedData;
using D_Framework::Events::ObservedEventType;
using D_Framework::Events::SellFinishedData;
using game::GrabbableObject;
using game::GrabbableObjectType;
using game::GrabPhase;
using platform::Vec3;

namespace {

struct Counter {
    int calls = 0;
    void Heard() { ++calls; }
};

// A saucer with a capacity of 3 over the meadow, hens worth 5 and cows worth 10, and the
// recycler's target at (6, 0, 5). The bus news are written down with the frame they came in,
// counted from the start of the sale.
class SaleTest : public EngineTest {
protected:
    // The level controller first: the stats look it up, and would make one of their own.
    MeadowLevels levels{scene()};
    SaleTest() {
        stats = &AddGameStats(scene());
        auto values = std::make_shared<game::GrabbableObjectValueStorage>();
        values->elements = {{GrabbableObjectType::Hen, 5}, {GrabbableObjectType::Cow, 10}};
        stats->grabbableObjectValueStorages = {values};
        rig.emplace(scene());
        beam = rig->beam;
        recycler = &scene().CreateObject("RecycleTarget").GetTransform();
        recycler->SetPosition({6, 0, 5});
        bus.onHeard = [this](const BusRecorder::Heard& heard) { news.push_back(Describe(heard)); };
    }

    // Animals made before the level starts hear its start, as the ones inside a level do.
    GrabbableObject& Animal(GrabbableObjectType type) {
        return AddAnimal(scene(), {.type = type, .isGrabbedInstantly = true});
    }
    void StartLevel() {
        levels.controller->CreateLevel(0);
        RunFrames(1);
    }
    // Grabs and waits until they are hidden in the saucer.
    void Stow(std::initializer_list<GrabbableObject*> animals) {
        for (GrabbableObject* animal : animals) animal->Interact(*beam);
        RunFrames(31);
        for (GrabbableObject* animal : animals) ASSERT_EQ(animal->Phase(), GrabPhase::Stowed);
    }
    void StowThreeHensInTheMeadow() {
        GrabbableObject& first = Animal(GrabbableObjectType::Hen);
        GrabbableObject& second = Animal(GrabbableObjectType::Hen);
        GrabbableObject& third = Animal(GrabbableObjectType::Hen);
        StartLevel();
        Stow({&first, &second, &third});
    }
    void StartSale() {
        news.clear();
        saleStart = time().frameCount;
        beam->StartRecycleRoutine(*recycler);
    }
    std::string Describe(const BusRecorder::Heard& heard) {
        const auto frame = time().frameCount - saleStart;
        if (const auto* cargo = std::get_if<GrabbedItemCountChangedData>(&heard.payload))
            return fmt::format("{0}: cargo {1}/{2}", frame, cargo->grabbedObjectCount, cargo->grabbedObjectMaxCount);
        if (const auto* progress = std::get_if<LevelProgressChangedData>(&heard.payload))
            return fmt::format("{0}: score {1}/{2}", frame, progress->currentProgress, progress->targetProgress);
        const auto& sold = std::get<SellFinishedData>(heard.payload);
        return fmt::format("{0}: sold {1} for {2}", frame, sold.soldItemCount, sold.soldItemValue);
    }

    game::GameStatsController* stats = nullptr;
    std::optional<SaucerRig> rig;
    game::SaucerRay* beam = nullptr;
    platform::Transform* recycler = nullptr;
    BusRecorder bus{ObservedEventType::GrabbedItemCountChanged, ObservedEventType::LevelProgressChanged,
                    ObservedEventType::SellFinished};
    std::vector<std::string> news;
    std::int64_t saleStart = 0;
};

using News = std::vector<std::string>;

// 0.25 s is 15 frames. Every launch re-announces the full cargo (the object's enable reactions
// reload the stats) before the step's own count.
TEST_F(SaleTest, SellsOneObjectPerStepAndAnnouncesTheSaleOneStepAfterTheLastLaunch) {
    GrabbableObject& first = Animal(GrabbableObjectType::Hen);
    GrabbableObject& second = Animal(GrabbableObjectType::Hen);
    GrabbableObject& third = Animal(GrabbableObjectType::Cow);
    StartLevel();
    Stow({&first, &second, &third});

    StartSale();
    EXPECT_TRUE(beam->IsRecycling());
    RunFrames(50);
    EXPECT_EQ(news, (News{"0: cargo 3/3", "0: cargo 2/3",                     //
                          "15: score 1/3", "15: cargo 3/3", "15: cargo 1/3",  //
                          "30: score 2/3", "30: cargo 3/3", "30: cargo 0/3",  //
                          "45: score 3/3", "45: sold 3 for 20"}));
    EXPECT_EQ(engine->GetHaptics().PulseCount(), 3);
    EXPECT_EQ(beam->GrabbedObjectCount(), 0);
    EXPECT_FALSE(beam->IsFull());
    EXPECT_FALSE(beam->IsRecycling());
    EXPECT_EQ(beam->Sales().count, 1);
    EXPECT_EQ(beam->Sales().objectsSold, 3);
    EXPECT_EQ(beam->Sales().valueSold, 20);
    for (GrabbableObject* animal : {&first, &second, &third}) {
        EXPECT_EQ(animal->Phase(), GrabPhase::Sold);
        EXPECT_FALSE(animal->GetGameObject().ActiveSelf());
        EXPECT_FALSE(animal->IsInteractable());
        EXPECT_EQ(animal->GetTransform().Parent(), &levels.Current().GetTransform());
        EXPECT_EQ(animal->GetTransform().Position(), recycler->Position());
    }
}

TEST_F(SaleTest, ASaleAskedForWhileOneRunsChangesNothing) {
    GrabbableObject& first = Animal(GrabbableObjectType::Hen);
    GrabbableObject& second = Animal(GrabbableObjectType::Cow);
    StartLevel();
    Stow({&first, &second});
    StartSale();
    RunFrames(10);
    beam->StartRecycleRoutine(*recycler);
    RunFrames(30);
    EXPECT_EQ(news, (News{"0: cargo 2/3", "0: cargo 1/3",                     //
                          "15: score 1/3", "15: cargo 2/3", "15: cargo 0/3",  //
                          "30: score 2/3", "30: sold 2 for 15"}));
}

TEST_F(SaleTest, AnEmptyCargoSellsNothing) {
    StartLevel();
    StartSale();
    RunFrames(20);
    EXPECT_TRUE(news.empty());
    EXPECT_FALSE(beam->IsRecycling());
    EXPECT_EQ(beam->Sales().count, 0);
}

// The object that becomes cargo during the sale is sold by it. Its lift (0.5 s, begun at the
// first landing) still runs when its turn comes at the second: the sale ends the lift, and
// launches it from the saucer like the others.
TEST_F(SaleTest, AnObjectThatBecomesCargoDuringTheSaleIsSoldByItEvenInMidFlight) {
    GrabbableObject& first = Animal(GrabbableObjectType::Hen);
    GrabbableObject& second = Animal(GrabbableObjectType::Hen);
    GrabbableObject& late = Animal(GrabbableObjectType::Cow);
    Counter arrived;
    beam->OnItemGrabbed.Add({&arrived, &Counter::Heard});
    StartLevel();
    Stow({&first, &second});
    arrived.calls = 0;

    StartSale();
    RunFrames(15);
    late.Interact(*beam);
    ASSERT_EQ(late.Phase(), GrabPhase::Lifting);
    RunFrames(15);
    EXPECT_EQ(late.Phase(), GrabPhase::Sold);
    EXPECT_EQ(late.GetTransform().LocalScale(), Vec3{2}) << "the ended lift gave its size back";

    RunFrames(40);
    EXPECT_EQ(news.back(), "45: sold 3 for 20");
    EXPECT_EQ(arrived.calls, 0) << "the ended lift never arrived in the saucer";
    EXPECT_EQ(late.Phase(), GrabPhase::Sold);
    EXPECT_EQ(late.GetTransform().Position(), recycler->Position());
}

// The next level starts while the sale runs (the saucer flew on): the rest of the sale still
// scores on the level it began on, and on none once that level is gone.
TEST_F(SaleTest, ASaleScoresOnTheLevelItBeganOn) {
    StowThreeHensInTheMeadow();
    game::Level& began = levels.Current();

    StartSale();
    RunFrames(15);
    levels.Advance(2.5f);
    RunFrames(35);
    EXPECT_EQ(began.CurrentScore(), 3);
    EXPECT_EQ(levels.Current().CurrentScore(), 0);
    EXPECT_EQ(beam->Sales().objectsSold, 3);
}

TEST_F(SaleTest, ASaleWhoseLevelIsGoneScoresNowhere) {
    StowThreeHensInTheMeadow();

    StartSale();
    RunFrames(15);
    platform::Ref<game::Level> began = &levels.Current();
    levels.Advance(0.3f);  // gone between the second landing and the third
    RunFrames(20);
    ASSERT_FALSE(began);
    RunFrames(15);
    EXPECT_EQ(levels.Current().CurrentScore(), 0);
    EXPECT_EQ(news.back(), "45: sold 3 for 15") << "the gold is still the sale's";
}

}  // namespace
