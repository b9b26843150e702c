/*
 * Tests how the beam takes an animal: a request either is refused or reserves a place in the beam,
 * the progress climbs by a fixed step a frame, and at 1 the reservation becomes a grabbed object
 * that is lifted for half a second and stowed. The places are shared by all animals under one
 * beam, so many tests check that reserved and grabbed objects together stay within the capacity
 * and that each reservation is given back once. A frame has to run before the first Interact,
 * because the beam reads its capacity then. The last fixture adds a pool with one progress bar and
 * follows it through charging, fading and reuse.
 */
#include "support/Animals.h"
#include "support/EngineTest.h"
#include "support/GameStats.h"
#include "support/SaucerRig.h"

#include "core/D_Rotator.h"
#include "core/pools/PoolController.h"
#include "game/GrabbableObjectValueStorage.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "world/GrabbableObject.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>

using D_Framework::Events::EventController;
using D_Framework::Events::LevelInitializedData;
using D_Framework::Events::ObservedEventType;
using game::GameStatType;
using game::GrabbableObject;
using game::GrabPhase;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// Handlers are added as an object's address with a member function, so a test that tells two
// events apart needs a Counter for each.
struct Counter {
    int calls = 0;
    void Heard() { ++calls; }
};

// The beam of the rig over cows worth 5 gold (see Animals.h). Grab speed 1 at level 0 and 2 at
// level 1, BeamRadius levels 0 and 1, capacity 3. Contacts are handed to
// the animals directly, between frames, so that frame counts are exact; one test below goes
// through the physics.
class GrabbableObjectTest : public EngineTest {
protected:
    // The tables are filled before the stats are built from them. In each table the first number
    // is the stat's value at that level and the 10 is the price Buy pays.
    GrabbableObjectTest() {
        StatTables tables;  // capacity 3
        tables.beamRadius = {{1, 10}, {1.5f, -1}};
        tables.grabSpeed = {{1, 10}, {2, -1}};
        stats = &AddGameStats(scene(), tables);
        auto values = std::make_shared<game::GrabbableObjectValueStorage>();
        values->elements = {{game::GrabbableObjectType::Cow, 5}};
        stats->grabbableObjectValueStorages = {values};
        rig.emplace(scene());
        beam = rig->beam;
    }

    GrabbableObject& Animal(const AnimalSettings& settings = {}) { return AddAnimal(scene(), settings); }
    // Depends on the rotator sitting on the animal's first child; another child placed before it
    // would break every test that uses this.
    static D_Framework::D_Rotator& RotatorOf(const GrabbableObject& animal) {
        return *animal.GetGameObject()
                    .GetTransform()
                    .GetChild(0)
                    ->GetGameObject()
                    .GetComponent<D_Framework::D_Rotator>();
    }
    static bool IsSolid(const GrabbableObject& animal) {
        return !animal.GetComponent<platform::BoxCollider>()->isTrigger;
    }
    // Adds exactly the price before spending it, so the gold ends where it was. A failed ASSERT
    // here leaves only this helper, and the test that called it runs on.
    void Buy(GameStatType stat) {
        ASSERT_TRUE(stats->TryChangeGoldCount(10));
        ASSERT_TRUE(stats->TryBuyStatUpgrade(stat, 10));
    }

    game::GameStatsController* stats = nullptr;
    std::optional<SaucerRig> rig;
    game::SaucerRay* beam = nullptr;
};

// The step is 0.025, so 40 frames would do in exact arithmetic. Added up in float they stay just
// under 1, and the 41st step passes it and is clamped, which is why the progress can be compared
// with 1.0f exactly. Other tests use 41 frames as the length of a full charge.
TEST_F(GrabbableObjectTest, ChargesFor41FramesAtTheInitialStepThenLifts) {
    GrabbableObject& animal = Animal();
    Counter grabStarted;
    animal.OnGrabStarted.Add({&grabStarted, &Counter::Heard});
    RunFrames(1);  // the beam learns its capacity in its first frame
    animal.Interact(*beam);
    EXPECT_EQ(animal.Phase(), GrabPhase::Charging);
    EXPECT_EQ(beam->PreliminaryObjectCount(), 1);

    RunFrames(40);
    EXPECT_LT(animal.GrabProgress(), 1.0f) << "forty float steps of 0.025 stay below 1";
    EXPECT_EQ(animal.Phase(), GrabPhase::Charging);
    EXPECT_EQ(beam->GrabbedObjectCount(), 0);

    RunFrames(1);
    EXPECT_EQ(animal.GrabProgress(), 1.0f);
    EXPECT_EQ(animal.Phase(), GrabPhase::Lifting);
    EXPECT_EQ(grabStarted.calls, 1);
    EXPECT_EQ(beam->GrabbedObjectCount(), 1);
    // The object moves from one count to the other in the same frame; counted in both, it would
    // take two of the three places.
    EXPECT_EQ(beam->PreliminaryObjectCount(), 0) << "the lift releases the reservation";
    EXPECT_FALSE(animal.IsInteractable());
    EXPECT_FALSE(IsSolid(animal));
    EXPECT_TRUE(RotatorOf(animal).isRotating);
    EXPECT_EQ(animal.GetTransform().Parent(), rig->beamParent);
}

// Ten steps up and four down leave six, or 0.15. The fall happens one step a frame after the beam
// has gone, and coming back continues from what is left instead of starting at zero.
TEST_F(GrabbableObjectTest, ABeamLeavingMidChargeLetsTheProgressFallByTheSameStepAndResumeFromThere) {
    GrabbableObject& animal = Animal();
    Counter stopped;
    animal.OnInteractionStopped.Add({&stopped, &Counter::Heard});
    RunFrames(1);
    animal.Interact(*beam);
    RunFrames(10);
    animal.StopInteraction(*beam);
    EXPECT_EQ(stopped.calls, 1);
    EXPECT_EQ(animal.Phase(), GrabPhase::Free);
    // The place is free at once, while the progress still falls: a half-charged animal outside the
    // beam holds nothing.
    EXPECT_EQ(beam->PreliminaryObjectCount(), 0);

    RunFrames(4);
    EXPECT_NEAR(animal.GrabProgress(), 6 * 0.025f, 1e-6f);

    animal.Interact(*beam);
    RunFrames(34);
    EXPECT_EQ(animal.Phase(), GrabPhase::Charging) << "from 0.15 the float sum needs 35 more steps";
    RunFrames(1);
    EXPECT_EQ(animal.Phase(), GrabPhase::Lifting);
}

// Requests that end after the start notice: the progress never rises and no place is reserved.
struct RefusedCase {
    const char* name;
    // The rig's beam is at BeamRadius level 0, so a threshold of 1 is enough to be refused.
    std::int32_t threshold;
    bool beamFull;
    bool interactable;
    // The interactable flag is checked before the start notice, the beam's level and room after
    // it. Hence 0 for an object that is not interactable and 1 for the others.
    int startNotices;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct. Without it a failure would print the parameter as raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedGrabTest : public GrabbableObjectTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedGrabTest, NeverChargesAndReservesNothing) {
    const RefusedCase& refused = GetParam();
    GrabbableObject& animal = Animal({.beamLevelGrabThreshold = refused.threshold});
    animal.ToggleInteractability(refused.interactable);
    Counter started;
    Counter stopped;
    animal.OnInteractionStarted.Add({&started, &Counter::Heard});
    animal.OnInteractionStopped.Add({&stopped, &Counter::Heard});
    RunFrames(1);
    // Empty entries fill the beam as well as real animals do, since only their number counts
    // against the capacity. The loop runs after the first frame, when the capacity is known.
    if (refused.beamFull)
        for (int i = 0; i < beam->GrabCapacity(); ++i) beam->RegisterGrabbedObject({});

    animal.Interact(*beam);
    // Well over the 41 frames of a full charge, so a charge that had begun in secret would have
    // ended in a lift.
    RunFrames(60);
    EXPECT_EQ(started.calls, refused.startNotices);
    EXPECT_EQ(animal.GrabProgress(), 0);
    EXPECT_EQ(animal.Phase(), GrabPhase::Free);
    EXPECT_EQ(beam->PreliminaryObjectCount(), 0);

    // The stop notice is sent even though nothing was charging. The reservation count has to stay
    // at 0: releasing a place that was never taken would push it below and let the beam overfill.
    animal.StopInteraction(*beam);
    EXPECT_EQ(stopped.calls, 1);
    EXPECT_EQ(beam->PreliminaryObjectCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Requests, RefusedGrabTest,
                         testing::Values(RefusedCase{"BeamTooWeak", 1, false, true, 1},
                                         RefusedCase{"BeamFull", 0, true, true, 1},
                                         RefusedCase{"NotInteractable", 0, false, false, 0}),
                         [](const auto& info) { return std::string{info.param.name}; });

// With one object aboard and two charging, the third request is refused. The two that hold
// reservations still lift when the beam reaches 3, so a place is decided at the request and not
// contested again at the lift.
TEST_F(GrabbableObjectTest, ObjectsAlreadyChargingKeepTheirPlacesWhenTheBeamFills) {
    GrabbableObject& first = Animal();
    GrabbableObject& second = Animal();
    GrabbableObject& third = Animal();
    GrabbableObject& fourth = Animal();
    RunFrames(1);  // capacity 3
    beam->RegisterGrabbedObject({});
    first.Interact(*beam);
    second.Interact(*beam);
    third.Interact(*beam);
    EXPECT_EQ(third.Phase(), GrabPhase::Free) << "one grabbed and two charging fill the beam";

    RunFrames(41);
    EXPECT_EQ(first.Phase(), GrabPhase::Lifting);
    EXPECT_EQ(second.Phase(), GrabPhase::Lifting);
    EXPECT_EQ(beam->GrabbedObjectCount(), 3);
    fourth.Interact(*beam);
    EXPECT_EQ(fourth.Phase(), GrabPhase::Free);
}

// For such an object the progress reads 1 from the start, and one Interact call goes through
// reservation and lift with no frame in between.
TEST_F(GrabbableObjectTest, AnInstantlyGrabbedObjectLiftsInsideTheInteractCall) {
    GrabbableObject& animal = Animal({.isGrabbedInstantly = true});
    auto& animator = animal.GetGameObject().AddComponent<platform::Animator>();
    // Clips without tracks suffice, as only the name of the one playing is checked.
    animator.clips = {{.name = "walk", .tracks = {}}, {.name = "idle", .tracks = {}}};
    animator.triggers = {{"Walk", "walk"}, {"Idle A", "idle"}};
    animal.animator = animator;
    RunFrames(1);
    // Walk plays first, so that idle afterwards can only come from the lift.
    animator.SetTrigger("Walk");
    EXPECT_EQ(animal.GrabProgress(), 1.0f);
    animal.Interact(*beam);
    EXPECT_EQ(animal.Phase(), GrabPhase::Lifting);
    EXPECT_EQ(beam->GrabbedObjectCount(), 1);
    EXPECT_EQ(beam->PreliminaryObjectCount(), 0);
    EXPECT_FALSE(animal.IsInteractable());
    EXPECT_EQ(animator.PlayingClip(), "idle") << "it stops walking as it leaves the ground";
}

// The lift shrinks the animal, spins it and turns its collider into a trigger. All of this has to
// be undone before it is put away, so that it comes out of the beam again with its scale of 2,
// solid and upright.
TEST_F(GrabbableObjectTest, AfterTheLiftTheObjectIsStowedAsItWasCreated) {
    GrabbableObject& animal = Animal();
    Counter itemGrabbed;
    beam->OnItemGrabbed.Add({&itemGrabbed, &Counter::Heard});
    RunFrames(1);
    animal.Interact(*beam);
    RunFrames(41);
    ASSERT_EQ(animal.Phase(), GrabPhase::Lifting);
    // Half of the 30 frames that the lift takes at 60 a second.
    RunFrames(15);
    EXPECT_LT(animal.GetTransform().LocalScale().x, 2) << "it shrinks on the way up";

    RunFrames(15);  // the lift lasts 0.5 s
    EXPECT_EQ(animal.Phase(), GrabPhase::Stowed);
    EXPECT_EQ(itemGrabbed.calls, 1);
    EXPECT_FALSE(animal.GetGameObject().ActiveSelf());
    EXPECT_EQ(animal.GetTransform().LocalScale(), Vec3{2});
    // The local position is compared, as the animal is still a child of the beam's parent and the
    // origin is given in that space.
    EXPECT_EQ(animal.GetTransform().LocalPosition(), beam->BeamOriginPosition());
    EXPECT_TRUE(IsSolid(animal));
    EXPECT_FALSE(RotatorOf(animal).isRotating);
    EXPECT_EQ(RotatorOf(animal).GetTransform().LocalRotation(), platform::IDENTITY_ROTATION);
    EXPECT_EQ(animal.GoldValue(), 5);
}

// Going from grab speed 1 to 2 doubles the charging step from 0.025 to 0.05 and also doubles the
// lift from 0.5 to 1 s. So the charge gets shorter while the flight gets longer.
TEST_F(GrabbableObjectTest, TheUpgradesSetTheStepTheLiftAndTheBeamLevelThatCanGrab) {
    GrabbableObject& animal = Animal({.beamLevelGrabThreshold = 1});
    RunFrames(1);
    EXPECT_FLOAT_EQ(animal.GrabDuration(), 0.5f);
    Buy(GameStatType::GrabSpeed);
    EXPECT_FLOAT_EQ(animal.GrabProgressStep(), 0.05f);
    EXPECT_FLOAT_EQ(animal.GrabDuration(), 1.0f);

    animal.Interact(*beam);
    EXPECT_EQ(animal.Phase(), GrabPhase::Free) << "BeamRadius level 0 is below the threshold";
    // The refused request is ended first, so that the call after the upgrade is a new request,
    // judged by the new beam level.
    animal.StopInteraction(*beam);
    Buy(GameStatType::BeamRadius);
    animal.Interact(*beam);
    RunFrames(19);
    EXPECT_EQ(animal.Phase(), GrabPhase::Charging);
    RunFrames(1);
    EXPECT_EQ(animal.Phase(), GrabPhase::Lifting) << "twenty float steps of 0.05 pass 1 and are clamped to it";
}

// No frame runs here, so the beam has not subscribed yet and the one handler on each event is the
// animal's. If disabling did not unsubscribe it, three rounds would pile up more.
TEST_F(GrabbableObjectTest, EnablingAgainKeepsOneRegistrationOfEachStatHandler) {
    GrabbableObject& animal = Animal();
    for (int i = 0; i < 3; ++i) {
        animal.GetGameObject().SetActive(false);
        animal.GetGameObject().SetActive(true);
    }
    EXPECT_EQ(stats->OnGrabSpeedValueChanged.Count(), 1u);
    EXPECT_EQ(stats->OnBeamRadiusValueChanged.Count(), 1u) << "the beam subscribes in its first frame";
}

// The beam that leaves and comes back while the object flies up must not make it cargo twice:
// the lift ends its interactability, whether it was instant or charged.
TEST_F(GrabbableObjectTest, ABeamThatLeavesAndReturnsDuringTheLiftRegistersTheObjectOnce) {
    // One animal of each kind, because the instant one lifts inside Interact and the charged one
    // from its frame update, and both ways have to end interactability.
    GrabbableObject& charged = Animal();
    GrabbableObject& instant = Animal({.isGrabbedInstantly = true});
    RunFrames(1);
    charged.Interact(*beam);
    instant.Interact(*beam);
    RunFrames(41);
    ASSERT_EQ(beam->GrabbedObjectCount(), 2);
    for (GrabbableObject* animal : {&charged, &instant}) {
        animal->StopInteraction(*beam);
        animal->Interact(*beam);
    }
    // Outlasts the 30 frames of a lift. Two of three places are taken, so a second registration
    // would fit and show as a count of 3 instead of being refused for lack of room.
    RunFrames(40);
    EXPECT_EQ(beam->GrabbedObjectCount(), 2);
    EXPECT_EQ(charged.Phase(), GrabPhase::Stowed);
    EXPECT_EQ(instant.Phase(), GrabPhase::Stowed);
}

// One place left: A reserves the last place; B, too heavy for the beam,
// passes under it and leaves; C must still find the beam full.
TEST_F(GrabbableObjectTest, ARefusedObjectLeavingDoesNotFreeAnotherObjectsPlace) {
    GrabbableObject& a = Animal();
    GrabbableObject& b = Animal({.beamLevelGrabThreshold = 1});
    GrabbableObject& c = Animal();
    RunFrames(1);
    beam->RegisterGrabbedObject({});
    beam->RegisterGrabbedObject({});  // capacity 3: two aboard leave one place
    a.Interact(*beam);
    b.Interact(*beam);
    // B never held a place, so its leaving must not release one. If the count fell to 0 here, C
    // would see two aboard and none reserved, get in, and the beam would end with 4 of 3.
    b.StopInteraction(*beam);
    EXPECT_EQ(beam->PreliminaryObjectCount(), 1);
    c.Interact(*beam);
    EXPECT_EQ(c.Phase(), GrabPhase::Free);

    RunFrames(41);
    EXPECT_EQ(beam->GrabbedObjectCount(), 3) << "never above the capacity";
    EXPECT_EQ(c.Phase(), GrabPhase::Free);
}

// No StopInteraction comes from the beam in this case: the animal has to release its reservation
// as it goes, or the beam would lose one of its three places for good.
TEST_F(GrabbableObjectTest, AnObjectDestroyedWhileChargingGivesItsPlaceBack) {
    GrabbableObject& animal = Animal();
    RunFrames(1);
    animal.Interact(*beam);
    scene().Destroy(animal.GetGameObject());
    RunFrames(1);
    EXPECT_EQ(beam->PreliminaryObjectCount(), 0);
}

TEST_F(GrabbableObjectTest, ResettingTheParentPutsItUnderTheLatestLevelWhereItStands) {
    GrabbableObject& animal = Animal();
    GameObject& level = scene().CreateObject("Level");
    // Away from the origin, so that keeping the local position in place of the world position
    // would move the animal by 20 and fail the test.
    level.GetTransform().SetPosition({0, 0, 20});
    EventController::TriggerEvent(ObservedEventType::LevelInitialized,
                                  LevelInitializedData{level.GetTransform(), {}, {}, false});
    RunFrames(1);
    animal.Interact(*beam);
    // 41 frames of charge and nine of the lift, so the animal is taken out of the beam's parent in
    // mid-air.
    RunFrames(50);
    const Vec3 inTheBeam = animal.GetTransform().Position();
    animal.ResetObjectParent();
    EXPECT_EQ(animal.GetTransform().Parent(), &level.GetTransform());
    EXPECT_EQ(animal.GetTransform().Position(), inTheBeam);
}

// Nothing calls Interact, so the phase stays Free, which is the condition for a collision to
// restore the flag. During a lift the flag must stay off, or the beam could take the same object
// twice.
TEST_F(GrabbableObjectTest, ACollisionWhileNotHeldMakesItInteractableAgain) {
    GrabbableObject& animal = Animal();
    animal.ToggleInteractability(false);
    GameObject& crate = scene().CreateObject("Crate");
    crate.GetTransform().SetPosition({5, 2, 0});
    crate.AddComponent<platform::RigidBody>();
    crate.AddComponent<platform::BoxCollider>();
    RunFrames(60);  // it falls onto the animal
    EXPECT_TRUE(animal.IsInteractable());
}

TEST_F(GrabbableObjectTest, TheBeamPassingOverAnAnimalGrabsItThroughTheTriggers) {
    GrabbableObject& animal = Animal({.position = {0, 0.5f, 4}});
    Counter itemGrabbed;
    beam->OnItemGrabbed.Add({&itemGrabbed, &Counter::Heard});
    // The animal stands at z 4, outside the 1x1 beam at z 0, so the contact begins only when the
    // saucer is moved over it.
    RunFrames(2);
    rig->saucer->GetTransform().SetPosition({0, 3, 4});
    // A charge takes 41 frames, which leaves a few for the physics to report the contact, and it
    // is still well before the 30-frame lift can end.
    RunFrames(45);
    EXPECT_EQ(animal.Phase(), GrabPhase::Lifting);
    RunFrames(35);
    EXPECT_EQ(itemGrabbed.calls, 1);
    EXPECT_EQ(beam->GrabbedObjectCount(), 1);
    EXPECT_EQ(beam->PreliminaryObjectCount(), 0);
}

// A pool of one grab bar, the shipped one.
class GrabBarTest : public GrabbableObjectTest {
protected:
    // The bar's pool is slot 1. The pool object is activated only after the slot is filled, as the
    // pool works from its settings when it starts.
    GrabBarTest() {
        platform::DataReport report;
        library = platform::AssetLibrary::Load(HERDLIFT_SOURCE_DIR "/data", report);
        EXPECT_TRUE(report.Ok()) << report.ToString();
        GameObject& pools = scene().CreateObject("Pools");
        pools.SetActive(false);
        auto& pool = pools.AddComponent<D_Framework::PoolController>();
        pool.itemsToPool.resize(2);  // no dust, one bar
        pool.itemsToPool[1].pooledObject = library->Get<platform::SceneTemplate>("templates/grab_progress_bar.json");
        pool.itemsToPool[1].pooledAmount = 1;
        pools.SetActive(true);
    }
    // The fill image's x scale tells whether the bar is visible, 1 for shown and 0 for hidden. How
    // full the bar is comes from targetProgress, a separate value.
    static float Shown(const game::GrabProgressBar& bar) { return bar.fillImage->GetTransform().LocalScale().x; }

    std::unique_ptr<platform::AssetLibrary> library;
};

TEST_F(GrabBarTest, TheBarFollowsTheAnimalShowsTheChargeAndGoesBackToThePoolWithIt) {
    // Created first on purpose: if it took a bar, the pool of one would have none left for the
    // animal under test.
    GrabbableObject& instant = Animal({.isGrabbedInstantly = true});
    GrabbableObject& animal = Animal();
    animal.progressBarOffset = {0, 80};
    RunFrames(1);
    EXPECT_EQ(instant.LinkedBar(), nullptr) << "an instant grab shows no charge";
    game::GrabProgressBar* bar = animal.LinkedBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->FollowTarget(), &animal.GetTransform());
    EXPECT_EQ(bar->worldPositionOffset, Vec2(0, 80));
    EXPECT_EQ(Shown(*bar), 0);

    animal.Interact(*beam);
    EXPECT_EQ(Shown(*bar), 1) << "at once";
    RunFrames(10);
    EXPECT_EQ(bar->targetProgress, animal.GrabProgress());
    animal.StopInteraction(*beam);
    // The bar goes over 15 frames. Eight leave it part way, and the seven after that finish it.
    RunFrames(8);
    EXPECT_GT(Shown(*bar), 0) << "it takes a quarter of a second to go";
    RunFrames(7);
    EXPECT_EQ(Shown(*bar), 0);

    animal.Interact(*beam);
    // Those 15 frames also brought the progress of ten steps back down to 0, so this is a full
    // charge again and needs all 41.
    RunFrames(41);
    ASSERT_EQ(animal.Phase(), GrabPhase::Lifting);
    EXPECT_EQ(Shown(*bar), 0) << "gone as the lift begins";

    scene().Destroy(animal.GetGameObject());
    RunFrames(1);
    EXPECT_FALSE(bar->GetGameObject().ActiveSelf());
}

// The animal is destroyed in mid-charge, so the bar goes back while shown and part full. The
// second round takes the same bar with another offset, and an offset, target or progress kept from
// the first would fail its checks.
TEST_F(GrabBarTest, ABarBackFromAnAnimalGoneMidChargeServesTheNextAsTheFirst) {
    const game::GrabProgressBar* first = nullptr;
    for (const float offset : {80.0f, 40.0f}) {
        SCOPED_TRACE(offset);
        GrabbableObject& animal = Animal();
        animal.progressBarOffset = {0, offset};
        RunFrames(1);
        game::GrabProgressBar* bar = animal.LinkedBar();
        ASSERT_NE(bar, nullptr);
        if (!first) first = bar;
        EXPECT_EQ(bar, first) << "the pool's one bar";
        EXPECT_EQ(bar->FollowTarget(), &animal.GetTransform());
        EXPECT_EQ(bar->worldPositionOffset, Vec2(0, offset));
        EXPECT_EQ(Shown(*bar), 0) << "hidden until a grab charges";
        EXPECT_EQ(bar->targetProgress, 0);

        animal.Interact(*beam);
        EXPECT_EQ(Shown(*bar), 1);
        RunFrames(10);
        EXPECT_EQ(bar->targetProgress, animal.GrabProgress());
        // Gone with its bar shown and part full.
        scene().Destroy(animal.GetGameObject());
        // The bar is checked after a frame has run, by which time the destroyed animal must have
        // handed it back; otherwise the next round would find the pool empty.
        RunFrames(1);
        EXPECT_FALSE(bar->GetGameObject().ActiveSelf());
    }
}

}  // namespace
