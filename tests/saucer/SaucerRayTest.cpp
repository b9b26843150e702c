/*
 * Checks the saucer's beam as a counter of cargo, as a shape sized by the radius upgrade and as a
 * trigger volume that objects on the ground react to. The fixture builds game stats and the saucer
 * rig; purchases in the stats reach the beam, which announces its cargo on the event bus, where a
 * recorder keeps what it hears. The contact tests place a BeamTarget and move the saucer, then run
 * physics steps, because new contacts are found only there. The target writes down each call, so
 * the tests can compare both number and order.
 */
#include "support/BusRecorder.h"
#include "support/EngineTest.h"
#include "support/GameStats.h"
#include "support/SaucerRig.h"

#include "core/events/EventController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "saucer/Saucer.h"
#include "saucer/SaucerRay.h"
#include "world/InteractableAreaBase.h"

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

using D_Framework::Events::EventController;
using D_Framework::Events::GrabbedItemCountChangedData;
using D_Framework::Events::ObservedEventType;
using game::GameStatType;
using game::Saucer;
using game::SaucerRay;
using platform::GameObject;
using platform::Transform;
using platform::Vec3;

namespace {

// Something on the ground that reacts to the beam, as grabbable animals and cash blocks do.
class BeamTarget final : public game::InteractableAreaBase<SaucerRay> {
public:
    std::vector<std::string> calls;
    void Interact(SaucerRay&) override { calls.push_back("Interact"); }
    void StopInteraction(SaucerRay&) override { calls.push_back("StopInteraction"); }
};

// The saucer of the rig (see SaucerRig.h) over an empty ground.
class SaucerRayTest : public EngineTest {
protected:
    // Without tables of its own a test gets a capacity of 3. The stats are created before the rig,
    // so they are there when the beam looks for its values.
    void MakeSaucer(const StatTables& tables = {}) {
        stats = &AddGameStats(scene(), tables);
        rig.emplace(scene());
        saucer = rig->saucer;
        beam = rig->beam;
        visual = rig->visual;
    }
    // The box is 0.5 wide, so a target reaches 0.25 to each side of its position.
    BeamTarget& Target(Vec3 position) {
        GameObject& object = scene().CreateObject("Target");
        object.GetTransform().SetPosition(position);
        object.AddComponent<platform::BoxCollider>().size = Vec3{0.5f};
        return object.AddComponent<BeamTarget>();
    }
    void RunSteps(int steps) {
        const auto target = time().fixedStepCount + steps;
        while (time().fixedStepCount < target) RunFrames(1);
    }
    std::vector<std::pair<int, int>> CargoNews() const {
        std::vector<std::pair<int, int>> news;
        for (const auto& heard : cargo.heard) {
            // std::get throws if an event carries another payload, so a wrong type fails the test
            // instead of being skipped.
            const auto& data = std::get<GrabbedItemCountChangedData>(heard.payload);
            news.emplace_back(data.grabbedObjectCount, data.grabbedObjectMaxCount);
        }
        return news;
    }
    // Grants just the price it then pays, so the table's current row must ask for 10.
    void Buy(GameStatType stat) {
        ASSERT_TRUE(stats->TryChangeGoldCount(10));
        ASSERT_TRUE(stats->TryBuyStatUpgrade(stat, 10));
    }

    // Listens from the moment the fixture is built, before MakeSaucer, so it would also catch an
    // announcement made too early.
    BusRecorder cargo{ObservedEventType::GrabbedItemCountChanged};
    game::GameStatsController* stats = nullptr;
    std::optional<SaucerRig> rig;
    Saucer* saucer = nullptr;
    SaucerRay* beam = nullptr;
    Transform* visual = nullptr;
};

using Cargo = std::vector<std::pair<int, int>>;

TEST_F(SaucerRayTest, TheSaucerFindsItsBeam) {
    MakeSaucer();
    EXPECT_EQ(saucer->Ray(), beam);
}

TEST_F(SaucerRayTest, AnnouncesTheEmptyCargoBeforeTheFirstFrameAndEveryCapacityReport) {
    StatTables tables;
    // The fraction is cut off, not rounded: 5.9 gives room for 5.
    tables.capacity = {{5.9f, 10}, {7, -1}};
    MakeSaucer(tables);
    EXPECT_TRUE(cargo.heard.empty()) << "nothing before its first frame";
    RunFrames(1);
    // The reload reports the capacity (one announcement), then the beam announces once more.
    EXPECT_EQ(CargoNews(), (Cargo{{0, 5}, {0, 5}}));
    EXPECT_EQ(beam->GrabCapacity(), 5);

    cargo.Clear();
    beam->RegisterGrabbedObject({});
    beam->RegisterGrabbedObject({});
    Buy(GameStatType::Capacity);
    // Each registration announces the new count, and the purchase announces the same count of 2
    // with the new maximum of 7.
    EXPECT_EQ(CargoNews(), (Cargo{{1, 5}, {2, 5}, {2, 7}}));
    EXPECT_EQ(beam->GrabbedObjectCount(), 2);
}

TEST_F(SaucerRayTest, GrabsInProgressCountAgainstTheCapacity) {
    MakeSaucer();  // capacity 3
    RunFrames(1);
    beam->RegisterGrabbedObject({});
    beam->RegisterGrabbedObject({});
    beam->RegisterPreliminaryObject();
    // Two grabbed and one reserved fill the capacity of 3, while IsFullGrabbedObjects looks at the
    // two grabbed ones alone.
    EXPECT_TRUE(beam->IsFull());
    EXPECT_FALSE(beam->IsFullGrabbedObjects());

    beam->UnregisterPreliminaryObject();
    EXPECT_FALSE(beam->IsFull());
    // One call more than there are reservations. If the counter went to -1, the next reservation
    // would only bring it back to 0, and two grabbed objects would not fill the beam.
    beam->UnregisterPreliminaryObject();
    EXPECT_EQ(beam->PreliminaryObjectCount(), 0) << "never below zero";
    beam->RegisterPreliminaryObject();
    EXPECT_TRUE(beam->IsFull()) << "one reservation is enough again";

    beam->RegisterGrabbedObject({});
    EXPECT_TRUE(beam->IsFullGrabbedObjects());
    beam->RegisterGrabbedObject({});
    EXPECT_EQ(beam->GrabbedObjectCount(), 4) << "registering does not test the capacity";
}

TEST_F(SaucerRayTest, TheBeamRadiusScalesTheCatchVolumeAndTheCone) {
    StatTables tables;
    tables.beamRadius = {{1, 10}, {2, -1}};
    MakeSaucer(tables);
    RunFrames(1);
    // The radius goes into x and y; z keeps the length of 1.25 whatever the radius.
    EXPECT_EQ(beam->GetTransform().LocalScale(), Vec3(1, 1, 1.25f));
    Buy(GameStatType::BeamRadius);
    EXPECT_EQ(beam->GetTransform().LocalScale(), Vec3(2, 2, 1.25f));
    // The cone's mesh has its own proportions: the radius is divided by 300 for x and z, and the
    // height in y stays at 3.
    EXPECT_FLOAT_EQ(visual->LocalScale().x, 2.0f / 300);
    EXPECT_FLOAT_EQ(visual->LocalScale().y, 3);
    EXPECT_FLOAT_EQ(visual->LocalScale().z, 2.0f / 300);
}

TEST_F(SaucerRayTest, GivesThePathUpTheBeamAnewEachTime) {
    MakeSaucer();
    EXPECT_EQ(beam->BeamOriginPosition(), Vec3(0, 0.5f, 0));
    const auto path = [this] {
        // The points are copied out of the span, so the comparison does not depend on what the
        // beam does with them in the next call.
        const std::span<const Vec3> points = beam->BeamWaypointPositions();
        return std::vector<Vec3>(points.begin(), points.end());
    };
    EXPECT_EQ(path(), (std::vector<Vec3>{{0, -2, 0}, {0, -1, 0}, {0, 0.5f, 0}}));
    beam->beamOrigin->SetLocalPosition({0, 1, 0});
    // The beam origin is the last point and is read again on each call. A list that was only added
    // to would now hold six points.
    EXPECT_EQ(path(), (std::vector<Vec3>{{0, -2, 0}, {0, -1, 0}, {0, 1, 0}})) << "not appended to the last one";
}

TEST_F(SaucerRayTest, EnteringAFillAreaRemovesTheRayUntilTheBeamIsDisabled) {
    MakeSaucer();
    RunFrames(1);
    struct Counter {
        int calls = 0;
        void Heard() { ++calls; }
    } removed;
    beam->OnRayRemoved.Add({&removed, &Counter::Heard});
    EventController::TriggerEvent(ObservedEventType::FillAreaEntered);
    EventController::TriggerEvent(ObservedEventType::FillAreaExited);
    // Entering raises it once and leaving does not raise it.
    EXPECT_EQ(removed.calls, 1);

    beam->SetEnabled(false);
    EventController::TriggerEvent(ObservedEventType::FillAreaEntered);
    EXPECT_EQ(removed.calls, 1);
}

TEST_F(SaucerRayTest, ADisabledBeamNoLongerFollowsTheUpgrades) {
    StatTables tables;
    tables.capacity = {{3, 10}, {4, -1}};
    MakeSaucer(tables);
    RunFrames(1);
    beam->SetEnabled(false);
    Buy(GameStatType::Capacity);
    // The purchase itself succeeds, but the beam keeps the 3 it had when it was disabled.
    EXPECT_EQ(beam->GrabCapacity(), 3);
}

// The beam's trigger volume meeting things on the ground.
TEST_F(SaucerRayTest, TargetsHearTheBeamComeAndGo) {
    MakeSaucer();
    BeamTarget& target = Target({0, 0.5f, 4});
    RunSteps(2);
    EXPECT_TRUE(target.calls.empty());

    // Puts the beam's axis right over the target at z = 4. From z = 0, with a half width of 0.5,
    // it did not reach the target's near side at 3.75.
    saucer->GetTransform().SetPosition({0, 3, 4});
    RunSteps(2);
    // Two steps in contact still give one call, since only the beginning of a contact is reported.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"Interact"}));
    saucer->GetTransform().SetPosition({0, 3, 0});
    RunSteps(2);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"Interact", "StopInteraction"}));
}

TEST_F(SaucerRayTest, AWiderBeamReachesFartherTargets) {
    StatTables tables;
    tables.beamRadius = {{1, 10}, {2, -1}};
    MakeSaucer(tables);
    // 0.95 to 1.45 from the beam's axis: beyond the half width of 0.5, within that of 1.
    BeamTarget& target = Target({1.2f, 0.5f, 0});
    RunSteps(3);
    EXPECT_TRUE(target.calls.empty());
    Buy(GameStatType::BeamRadius);
    // The wider volume meets the target although neither of them has moved.
    RunSteps(1);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"Interact"}));
}

TEST_F(SaucerRayTest, DeactivatingTheBeamEndsItsContactsAtOnce) {
    MakeSaucer();
    BeamTarget& target = Target({0, 0.5f, 0});
    RunSteps(1);
    saucer->GetTransform().SetPosition({0, 3, 0.1f});  // it has to move to meet a still target
    RunSteps(1);
    ASSERT_EQ(target.calls, (std::vector<std::string>{"Interact"}));

    // The target has to hear the end within this call, before another physics step. The two steps
    // after it show that the end is not reported a second time.
    beam->GetGameObject().SetActive(false);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"Interact", "StopInteraction"}));
    RunSteps(2);
    EXPECT_EQ(target.calls.size(), 2u);
}

TEST_F(SaucerRayTest, ADeactivatedTargetLeavesNoContactBehind) {
    MakeSaucer();
    BeamTarget& target = Target({0, 0.5f, 0});
    RunSteps(1);
    saucer->GetTransform().SetPosition({0, 3, 0.1f});
    RunSteps(1);
    ASSERT_EQ(target.calls.size(), 1u);

    // The contact is dropped at once, but the inactive target hears no StopInteraction, so its
    // list goes straight from one Interact to the next when it is active again.
    target.GetGameObject().SetActive(false);
    EXPECT_EQ(engine->Physics().ContactCount(), 0u);
    target.GetGameObject().SetActive(true);
    RunSteps(2);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"Interact", "Interact"})) << "a fresh contact";
}

}  // namespace
