// The tutorial object by its differences from an animal: no cargo, no beam threshold, one level
// point when its lift completes, and a lift that the beam leaving cuts short.
#include "support/Animals.h"
#include "support/EngineTest.h"
#include "support/GameStats.h"
#include "support/SaucerRig.h"

#include "core/D_Rotator.h"
#include "game/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "world/TutorialGrabbableObject.h"

#include <gtest/gtest.h>

#include <optional>

using game::TutorialGrabbableObject;
using platform::Vec3;

namespace {

// Counts the notices it hears. A listener is added as the counter's address with Heard, so the
// count is read from the same object that was registered.
struct Counter {
    int calls = 0;
    void Heard() { ++calls; }
};

// Builds the world in a fixed order: stats, then a level, then the saucer rig whose beam the tests
// use. Tests either fly the saucer over the object or call Interact and StopInteraction by hand,
// then run frames and read the start count and the level's score.
class TutorialGrabbableObjectTest : public EngineTest {
protected:
    TutorialGrabbableObjectTest() {
        StatTables tables;  // capacity 3, beam level 0
        tables.beamRadius = {{1, 10}, {1.5f, -1}};
        stats = &AddGameStats(scene(), tables);
        levels.emplace(scene());
        levels->controller->CreateLevel(0);
        rig.emplace(scene());
        beam = rig->beam;
        // The path ends inside the beam's volume, so the beam holds it all the way up.
        beam->beamOrigin->SetLocalPosition({0, -0.5f, 0});
    }
    // A 1x1x1 box scaled 2, beside the beam unless placed: 41 frames of charge, half a second up.
    TutorialGrabbableObject& Object(Vec3 position = {5, 0.5f, 0}, bool instantly = false) {
        platform::GameObject& object = scene().CreateObject("Crate");
        // Kept inactive until the collider, the model and the grab settings are in place, so that
        // activation finds them all.
        object.SetActive(false);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(Vec3{2});
        object.AddComponent<platform::BoxCollider>();
        scene().CreateObject("Model", &object.GetTransform()).AddComponent<D_Framework::D_Rotator>();
        auto& crate = object.AddComponent<TutorialGrabbableObject>();
        crate.isGrabbedInstantly = instantly;
        // Progress from 0 to 1 takes 40 steps of 0.025, and the lift starts by the 41st frame;
        // half a second is 30 frames. The waits of 41 and 31 in the tests come from these two
        // values.
        crate.grabProgressStepCalculator = TimesCalculator(0.025f);
        crate.grabDurationCalculator = TimesCalculator(0.5f);
        object.SetActive(true);
        // Added after activation, so a start raised while activating would not be counted.
        crate.OnGrabStarted.Add({&grabStarted, &Counter::Heard});
        return crate;
    }
    static bool IsSolid(const TutorialGrabbableObject& crate) {
        return !crate.GetComponent<platform::BoxCollider>()->isTrigger;
    }
    int Score() const { return levels->Current().CurrentScore(); }

    game::GameStatsController* stats = nullptr;
    // Optional, so that the constructor body can build it after the stats.
    std::optional<MeadowLevels> levels;
    std::optional<SaucerRig> rig;
    game::SaucerRay* beam = nullptr;
    Counter grabStarted;
};

TEST_F(TutorialGrabbableObjectTest, AFullSaucerWithTheWeakestBeamGrabsItAndItsLiftScoresOnePoint) {
    TutorialGrabbableObject& crate = Object({0, 0.5f, 4});
    RunFrames(2);
    // Fills all three places with empty entries; the count of 3 at the end then shows that the
    // lift added nothing.
    for (int i = 0; i < beam->GrabCapacity(); ++i) beam->RegisterGrabbedObject({});
    Counter arrivals;
    // Added after the filling, so those three entries cannot count as arrivals.
    beam->OnItemGrabbed.Add({&arrivals, &Counter::Heard});
    Counter stops;
    crate.OnInteractionStopped.Add({&stops, &Counter::Heard});

    // The saucer, a body as the shipped one is, flies over it: the triggers meet.
    auto& body = rig->saucer->GetGameObject().AddComponent<platform::RigidBody>();
    // With gravity the saucer would sink from its height of 3 during the frames that follow.
    body.useGravity = false;
    rig->saucer->GetTransform().SetPosition({0, 3, 4});
    RunFrames(5);
    ASSERT_TRUE(crate.IsBeingGrabbed()) << stops.calls << " " << crate.GrabProgress() << " " << grabStarted.calls;
    EXPECT_EQ(beam->PreliminaryObjectCount(), 0) << "no cargo place taken";
    // With the 5 before, 45 frames: enough for the 41 of charge, but too few to finish the 30 of
    // the lift.
    RunFrames(40);
    EXPECT_EQ(grabStarted.calls, 1);
    EXPECT_EQ(crate.GetTransform().Parent(), rig->beamParent);

    RunFrames(31);
    EXPECT_EQ(stops.calls, 0) << "the beam held it all the way up: its own collider did not part them";
    EXPECT_EQ(grabStarted.calls, 1);
    EXPECT_EQ(Score(), 1) << "one point for the level";
    EXPECT_FALSE(crate.GetGameObject().ActiveSelf());
    EXPECT_EQ(beam->GrabbedObjectCount(), 3) << "never cargo";
    EXPECT_EQ(arrivals.calls, 0) << "the beam does not count it as an arrival";
    EXPECT_EQ(crate.GetTransform().LocalScale(), Vec3{2});
}

TEST_F(TutorialGrabbableObjectTest, ARequestDuringItsLiftStartsNoSecondLift) {
    TutorialGrabbableObject& crate = Object();
    RunFrames(1);
    crate.Interact(*beam);
    // Five frames into a lift of 30, so the second request comes while it is under way.
    RunFrames(41 + 5);
    ASSERT_TRUE(crate.IsLifting());
    crate.Interact(*beam);  // the beam meeting it again on the way up
    RunFrames(30);
    EXPECT_EQ(grabStarted.calls, 1);
    EXPECT_EQ(Score(), 1);
}

TEST_F(TutorialGrabbableObjectTest, TheBeamLeavingDuringTheLiftCutsItAndALaterGrabLiftsFromThere) {
    TutorialGrabbableObject& crate = Object();
    RunFrames(1);
    crate.Interact(*beam);
    RunFrames(41);
    EXPECT_EQ(grabStarted.calls, 1) << "41 frames of charge, as an animal";
    RunFrames(2);
    ASSERT_EQ(grabStarted.calls, 1);
    ASSERT_TRUE(crate.IsLifting());
    const Vec3 partWay = crate.GetTransform().Position();

    crate.StopInteraction(*beam);
    EXPECT_FALSE(crate.IsLifting());
    // No frame runs between the two readings, so the positions must match exactly.
    EXPECT_EQ(crate.GetTransform().Position(), partWay) << "left where the lift was";
    EXPECT_EQ(crate.GetTransform().Parent(), rig->beamParent) << "still with the beam";
    EXPECT_EQ(crate.GetTransform().LocalScale(), Vec3{2});
    EXPECT_TRUE(IsSolid(crate));
    // Longer than a whole lift of 30 frames: one still running would have scored by now.
    RunFrames(40);
    EXPECT_EQ(Score(), 0);

    // It drained while the beam was away (40 steps of 0.025): it charges from there again.
    RunFrames(1);
    crate.Interact(*beam);
    RunFrames(1);
    // Had the progress stayed full, the lift would have started in this first frame; it takes the
    // whole 41 again.
    EXPECT_EQ(grabStarted.calls, 1);
    RunFrames(40);
    EXPECT_EQ(grabStarted.calls, 2);
    RunFrames(31);
    // One point in all, from the second lift; the cut one gave none.
    EXPECT_EQ(Score(), 1);
    EXPECT_FALSE(crate.GetGameObject().ActiveSelf());
}

TEST_F(TutorialGrabbableObjectTest, AnInstantlyGrabbedObjectLiftsOnTheFirstRequestThoughItsProgressFell) {
    TutorialGrabbableObject& crate = Object({5, 0.5f, 0}, true);
    // Ten steps of 0.025 take off about 0.25, so the request below meets an object that is not
    // fully charged.
    RunFrames(10);
    EXPECT_LT(crate.GrabProgress(), 1) << "it drains like any other";
    EXPECT_EQ(crate.LinkedBar(), nullptr);

    crate.Interact(*beam);
    EXPECT_EQ(grabStarted.calls, 1) << "inside the call";
    EXPECT_FALSE(crate.IsInteractable());
    // The lift alone, with no 41 frames of charge before it.
    RunFrames(31);
    EXPECT_EQ(Score(), 1);
}

TEST_F(TutorialGrabbableObjectTest, TheBeamLeavingCutsTheLiftOfAnInstantGrabToo) {
    TutorialGrabbableObject& crate = Object({5, 0.5f, 0}, true);
    RunFrames(1);
    crate.Interact(*beam);
    RunFrames(2);
    ASSERT_TRUE(crate.IsLifting());

    crate.StopInteraction(*beam);
    EXPECT_FALSE(crate.IsLifting());
    EXPECT_EQ(crate.GetTransform().LocalScale(), Vec3{2});
    // Outlasts the 30 frames of a full lift, which would have scored and deactivated the object.
    RunFrames(40);
    EXPECT_EQ(Score(), 0) << "a cut lift scores nothing";
    EXPECT_TRUE(crate.GetGameObject().ActiveSelf());
}

}  // namespace
