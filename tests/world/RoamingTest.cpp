// Roaming animals: both kinds of roaming controller on animals made in code, in a pen
// (support/Pen.h) whose mesh they walk, with the notices of their GrabbableObject raised by hand
// as the beam raises them. The shake controller beside them.
#include "support/Animals.h"
#include "support/EngineTest.h"
#include "support/Pen.h"

#include "core/random/D_Rng.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "world/AnimalNavmeshMovementController.h"
#include "world/AnimalSimpleMovementController.h"
#include "world/GrabbableShakeController.h"
#include "world/TutorialGrabbableObject.h"
#include "world/Wall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using game::AnimalMovementControllerBase;
using game::AnimalNavmeshMovementController;
using game::AnimalSimpleMovementController;
using platform::Vec3;

enum class Kind { Navmesh, Simple };
constexpr float FRAME = 1.0f / 60;

struct Roamer {
    platform::GameObject* object = nullptr;
    game::GrabbableObject* grabbable = nullptr;
    AnimalMovementControllerBase* roaming = nullptr;
    platform::NavMeshAgent* agent = nullptr;  // the navigation-mesh kind only
    platform::Animator* animator = nullptr;

    Vec3 Position() const { return object->GetTransform().Position(); }
    std::string_view Clip() const { return animator->PlayingClip(); }
};

// An animal of the given kind at `position` in the pen: a solid 0.6 box with an animator whose
// "Walk" and "Idle A" play the clips "walk" and "idle", a grabbable object and the controller.
Roamer AddRoamer(const Pen& pen, Kind kind, Vec3 position, float roamRange = 5) {
    Roamer roamer;
    platform::GameObject& object = pen.Place("Animal", position);
    object.SetActive(false);  // settings first
    roamer.object = &object;
    auto& collider = object.AddComponent<platform::BoxCollider>();
    collider.size = Vec3{0.6f};
    collider.center = {0, 0.3f, 0};
    roamer.animator = &object.AddComponent<platform::Animator>();
    roamer.animator->clips = {{"walk", {}}, {"idle", {}}};
    roamer.animator->triggers = {{"Walk", "walk"}, {"Idle A", "idle"}};
    roamer.grabbable = &object.AddComponent<game::GrabbableObject>();
    roamer.grabbable->grabProgressStepCalculator = TimesCalculator(0.025f);
    roamer.grabbable->grabDurationCalculator = TimesCalculator(0.5f);
    if (kind == Kind::Navmesh) {
        roamer.agent = &object.AddComponent<platform::NavMeshAgent>();
        roamer.agent->params.radius = 0.3f;
        auto& roaming = object.AddComponent<AnimalNavmeshMovementController>();
        roaming.agentMovementSpeed = 2;
        roaming.agentTurnSpeed = 360;
        roamer.roaming = &roaming;
    } else {
        roamer.roaming = &object.AddComponent<AnimalSimpleMovementController>();
    }
    roamer.roaming->SetRoamRange(roamRange);
    object.SetActive(true);
    return roamer;
}

// One pass of either routine by hand: the direction's three draws, the distance, then the pause
// (navigation mesh) or the walk's duration (simple).
struct Pass {
    Vec3 offset;  // added to the position; no height
    float seconds;
};
Pass DrawPass(D_Framework::D_Rng& rng, float roamRange, float secondsMinimum, float secondsMaximum) {
    const Vec3 v = rng.RollRandomUnitVector();
    const float a = rng.RollRandomFloatInRange(-roamRange, roamRange);
    const float seconds = rng.RollRandomFloatInRange(secondsMinimum, secondsMaximum);
    return {{v.x * a, 0, v.z * a}, seconds};
}

class RoamingTest : public EngineTest, public testing::WithParamInterface<Kind> {};

// roamRange 0: no draw, no walk, and the beam's notices change nothing.
TEST_P(RoamingTest, ARoamRangeOfZeroNeverRoams) {
    const Pen pen{scene()};
    const Roamer roamer = AddRoamer(pen, GetParam(), {1, 0, 1}, 0);
    RunFrames(300);
    roamer.grabbable->OnInteractionStarted.Invoke();
    RunFrames(30);
    roamer.grabbable->OnInteractionStopped.Invoke();
    RunFrames(300);
    EXPECT_EQ(roamer.roaming->Rng().GetPosition(), 0);
    EXPECT_FALSE(roamer.roaming->IsMoving());
    EXPECT_FALSE(roamer.roaming->IsWalking());
    EXPECT_NEAR(roamer.Position().x, 1, 1e-4f);
    EXPECT_NEAR(roamer.Position().z, 1, 1e-4f);
}

// A start while a routine runs starts no second walk (the new routine ends at once, drawing
// nothing), and the beam taking hold afterwards still stops the walk under way.
TEST_P(RoamingTest, AStartWhileRoamingStartsNoSecondWalk) {
    const Pen pen{scene()};
    const Roamer roamer = AddRoamer(pen, GetParam(), {0, 0, 0}, 3);
    RunFrames(90);
    ASSERT_TRUE(roamer.roaming->IsMoving());
    const std::int32_t drawn = roamer.roaming->Rng().GetPosition();
    roamer.grabbable->OnInteractionStopped.Invoke();
    EXPECT_EQ(roamer.roaming->Rng().GetPosition(), drawn);
    EXPECT_TRUE(roamer.roaming->IsMoving());

    roamer.grabbable->OnInteractionStarted.Invoke();
    EXPECT_FALSE(roamer.roaming->IsMoving());
    EXPECT_TRUE(roamer.roaming->IsHeld());
    RunFrames(60 * 12);
    EXPECT_EQ(roamer.roaming->Rng().GetPosition(), drawn) << "a routine kept drawing while the animal was held";
    if (GetParam() == Kind::Simple) {
        EXPECT_FALSE(roamer.roaming->IsWalking()) << "a simple animal stops at once";
    }
    EXPECT_EQ(roamer.Clip(), "idle");

    roamer.grabbable->OnInteractionStopped.Invoke();
    EXPECT_TRUE(roamer.roaming->IsMoving()) << "the beam let go: roaming again";
}

INSTANTIATE_TEST_SUITE_P(BothKinds, RoamingTest, testing::Values(Kind::Navmesh, Kind::Simple),
                         [](const testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::Navmesh ? std::string("Navmesh") : std::string("Simple");
                         });

using RoamingDrawsTest = EngineTest;

// The navigation-mesh kind: each new destination is where the animal stood plus the drawn offset,
// and the next comes the drawn pause later, the draws in the order of the routine by hand.
TEST_F(RoamingDrawsTest, DestinationsAndPausesFollowTheDrawsInOrder) {
    const Pen pen{scene()};
    constexpr float ROAM_RANGE = 1.5f;  // four passes cannot take it to a fence
    const Roamer roamer = AddRoamer(pen, Kind::Navmesh, {0, 0, 0}, ROAM_RANGE);
    D_Framework::D_Rng hand{roamer.roaming->Rng().GetSeed()};

    Vec3 standing{0, 0, 0};
    Vec3 destination = roamer.agent->Destination();
    for (int pass = 0; pass < 4; ++pass) {
        SCOPED_TRACE(pass);
        const Pass expected = DrawPass(hand, ROAM_RANGE, AnimalNavmeshMovementController::PAUSE_MINIMUM,
                                       AnimalNavmeshMovementController::PAUSE_MAXIMUM);
        EXPECT_NEAR(destination.x, standing.x + expected.offset.x, 1e-4f);
        EXPECT_NEAR(destination.z, standing.z + expected.offset.z, 1e-4f);
        EXPECT_EQ(roamer.roaming->Rng().GetPosition(), hand.GetPosition());
        int frames = 0;
        while (roamer.agent->Destination() == destination && frames < 600) {
            RunFrames(1);
            ++frames;
        }
        // The routine resumes in the first frame whose time has reached the pause.
        EXPECT_NEAR(static_cast<float>(frames) * FRAME, expected.seconds, FRAME + 1e-4f);
        standing = roamer.Position();  // the routine set the new destination from here
        destination = roamer.agent->Destination();
    }
}

// The simple kind: after 0.75 s it walks the drawn offset in the drawn time, stands 0.75 s, walks
// again.
TEST_F(RoamingDrawsTest, WalksFollowTheDrawsInOrder) {
    const Pen pen{scene()};
    constexpr float ROAM_RANGE = 1.5f;
    const Roamer roamer = AddRoamer(pen, Kind::Simple, {0, 0, 0}, ROAM_RANGE);
    D_Framework::D_Rng hand{roamer.roaming->Rng().GetSeed()};
    int frame = 0;
    const auto runUntil = [&](bool walking) {
        const int start = frame;
        while (roamer.roaming->IsWalking() != walking && frame - start < 600) {
            RunFrames(1);
            ++frame;
        }
        return static_cast<float>(frame - start) * FRAME;
    };
    EXPECT_NEAR(runUntil(true), AnimalSimpleMovementController::IDLE_SECONDS, FRAME + 1e-4f);
    Vec3 standing{0, 0, 0};
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        const Pass expected = DrawPass(hand, ROAM_RANGE, AnimalSimpleMovementController::MOVE_MINIMUM,
                                       AnimalSimpleMovementController::MOVE_MAXIMUM);
        EXPECT_EQ(roamer.Clip(), "walk");
        EXPECT_NEAR(runUntil(false), expected.seconds, FRAME + 1e-4f);
        EXPECT_EQ(roamer.Clip(), "idle");
        const Vec3 target = standing + expected.offset;
        EXPECT_NEAR(roamer.Position().x, target.x, 1e-4f);
        EXPECT_NEAR(roamer.Position().z, target.z, 1e-4f);
        EXPECT_NEAR(runUntil(true), AnimalSimpleMovementController::IDLE_SECONDS, FRAME + 1e-4f);
        standing = roamer.Position();
    }
}

using WallTest = EngineTest;

// A Wall across its first walk stops a simple animal where it touches; it stands out the rest of
// the walk's time and 0.75 s more, then sets off again.
TEST_F(WallTest, ASimpleAnimalAgainstAWallStopsAndSetsOffAfterItsTime) {
    constexpr float ROAM_RANGE = 4;
    // A seed of the global source that makes the first walk a long one (the animal's own seed is
    // drawn from it).
    std::uint32_t seed = 1;
    Pass first{};
    for (;; ++seed) {
        platform::Random::Seed(seed);
        D_Framework::D_Rng rng{platform::Random::Range(0, AnimalMovementControllerBase::SEED_RANGE)};
        first = DrawPass(rng, ROAM_RANGE, AnimalSimpleMovementController::MOVE_MINIMUM,
                         AnimalSimpleMovementController::MOVE_MAXIMUM);
        if (glm::length(first.offset) > 2.5f) break;
    }
    const Pen pen{scene()};
    platform::Random::Seed(seed);
    const Roamer roamer = AddRoamer(pen, Kind::Simple, {0, 0, 0}, ROAM_RANGE);

    // Across the way, halfway.
    const Vec3 direction = glm::normalize(first.offset);
    platform::GameObject& wall = pen.Place("Wall", direction * (glm::length(first.offset) / 2));
    wall.GetTransform().SetEulerAngles({0, glm::degrees(std::atan2(direction.x, direction.z)), 0});
    auto& collider = wall.AddComponent<platform::BoxCollider>();
    collider.size = {4, 2, 0.2f};
    collider.center = {0, 1, 0};
    wall.AddComponent<game::Wall>();

    int frame = 0, setOff = -1, stopped = -1, again = -1;
    Vec3 stoppedAt{0};
    for (; frame < 60 * 12 && again < 0; ++frame) {
        const bool wasWalking = roamer.roaming->IsWalking();
        RunFrames(1);
        const bool walking = roamer.roaming->IsWalking();
        if (!wasWalking && walking) (setOff < 0 ? setOff : again) = frame;
        if (wasWalking && !walking && stopped < 0) {
            stopped = frame;
            stoppedAt = roamer.Position();
        }
        if (stopped >= 0 && again < 0) {
            EXPECT_EQ(roamer.Position(), stoppedAt) << "moved while standing, frame " << frame;
            EXPECT_EQ(roamer.Clip(), "idle");
        }
    }
    ASSERT_GE(stopped, 0);
    ASSERT_GE(again, 0);
    EXPECT_LT(static_cast<float>(stopped - setOff) * FRAME, first.seconds * 0.75f) << "it did not stop at the wall";
    const float wallDistance = glm::length(first.offset) / 2;
    EXPECT_NEAR(glm::dot(stoppedAt, direction), wallDistance - 0.1f - 0.3f, 0.15f) << "not where it touched";
    EXPECT_NEAR(static_cast<float>(again - setOff) * FRAME,
                first.seconds + AnimalSimpleMovementController::IDLE_SECONDS, 2 * FRAME);
}

using NavmeshRoamingTest = EngineTest;

// Held, a navigation-mesh animal walks on to the destination it had, playing "Walk" until it is
// there; then "Idle A".
TEST_F(NavmeshRoamingTest, AHeldAnimalWalksOnToItsDestination) {
    const Pen pen{scene()};
    const Roamer roamer = AddRoamer(pen, Kind::Navmesh, {0, 0, 0}, 5);
    // A destination of its own, far enough to walk a while.
    roamer.agent->SetDestination({4, 0, 3});
    roamer.grabbable->OnInteractionStarted.Invoke();
    RunFrames(2);
    EXPECT_EQ(roamer.Clip(), "walk");
    RunFrames(60 * 5);
    EXPECT_LT(std::hypot(roamer.Position().x - 4, roamer.Position().z - 3), 0.05f);
    EXPECT_EQ(roamer.Clip(), "idle");
}

// Deactivated once (the end of a lift), a navigation-mesh animal stays still for good.
TEST_F(NavmeshRoamingTest, AnAnimalDeactivatedOnceStaysStill) {
    const Pen pen{scene()};
    const Roamer roamer = AddRoamer(pen, Kind::Navmesh, {0, 0, 0}, 5);
    RunFrames(60);
    roamer.object->SetActive(false);
    roamer.object->SetActive(true);
    const Vec3 still = roamer.Position();
    const std::int32_t drawn = roamer.roaming->Rng().GetPosition();
    roamer.grabbable->OnInteractionStopped.Invoke();  // as the beam leaves it after a sale
    RunFrames(60 * 10);
    EXPECT_FALSE(roamer.roaming->Enabled());
    EXPECT_FALSE(roamer.agent->Enabled());
    EXPECT_EQ(roamer.Position(), still);
    EXPECT_EQ(roamer.roaming->Rng().GetPosition(), drawn);
}

using ShakeTest = EngineTest;

// While the beam covers it the model turns every frame within the curve's value at the grab's
// progress times shakeStrength, per axis, about the rotation it had; it keeps its last turn when
// the beam leaves or the lift begins.
TEST_F(ShakeTest, TheShakeFollowsTheCurve) {
    const Pen pen{scene()};
    const Roamer roamer = AddRoamer(pen, Kind::Navmesh, {0, 0, 0}, 0);
    platform::GameObject& model = scene().CreateObject("Model", &roamer.object->GetTransform());
    model.GetTransform().SetLocalEulerAngles({0, 350, 10});
    roamer.object->SetActive(false);
    auto& shake = roamer.object->AddComponent<game::GrabbableShakeController>();
    shake.target = &model.GetTransform();
    shake.shakeStrength = 10;
    shake.shakeStrengthCurve = platform::AnimationCurve::Linear(0, 0.2f, 1, 1);
    roamer.object->SetActive(true);
    EXPECT_NEAR(shake.InitialRotation().y, 350, 1e-3f);

    const platform::Quat rest = model.GetTransform().LocalRotation();
    RunFrames(5);
    EXPECT_EQ(model.GetTransform().LocalRotation(), rest) << "no shake before the beam comes";
    roamer.grabbable->OnInteractionStarted.Invoke();
    float largest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        RunFrames(1);  // the grab is not charging: its progress stays 0
        EXPECT_FLOAT_EQ(shake.ShakeMultiplier(), 0.2f);
        const Vec3 turned = model.GetTransform().LocalEulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            const float deviation = std::remainder(turned[axis] - shake.InitialRotation()[axis], 360.0f);
            EXPECT_LE(std::abs(deviation), 2.0f + 1e-3f);
            largest = std::max(largest, std::abs(deviation));
        }
    }
    EXPECT_GT(largest, 1.5f) << "the turns do not spread over the range";

    roamer.grabbable->OnGrabProgressChanged.Invoke(0.5f);
    EXPECT_FLOAT_EQ(shake.ShakeMultiplier(), 0.6f);
    roamer.grabbable->OnInteractionStopped.Invoke();
    const platform::Quat last = model.GetTransform().LocalRotation();
    RunFrames(10);
    EXPECT_FALSE(shake.IsShaking());
    EXPECT_EQ(model.GetTransform().LocalRotation(), last) << "the last turn stays";

    roamer.grabbable->OnInteractionStarted.Invoke();
    roamer.grabbable->OnGrabStarted.Invoke();
    EXPECT_FALSE(shake.IsShaking()) << "the lift ends the shake";
}

// The tutorial's object has no animal to follow: the shake follows the object itself and goes on
// after the beam leaves it, until its lift begins.
TEST_F(ShakeTest, TheTutorialObjectShakesOnAfterTheBeamLeavesUntilItsLift) {
    platform::GameObject& crate = scene().CreateObject("Crate");
    crate.SetActive(false);
    auto& tutorial = crate.AddComponent<game::TutorialGrabbableObject>();
    platform::GameObject& model = scene().CreateObject("Model", &crate.GetTransform());
    auto& shake = crate.AddComponent<game::GrabbableShakeController>();
    shake.target = &model.GetTransform();
    shake.shakeStrength = 10;
    shake.shakeStrengthCurve = platform::AnimationCurve::Linear(0, 1, 1, 1);
    crate.SetActive(true);

    tutorial.OnInteractionStarted.Invoke();
    tutorial.OnGrabProgressChanged.Invoke(0.5f);
    EXPECT_TRUE(shake.IsShaking());
    EXPECT_FLOAT_EQ(shake.ShakeMultiplier(), 1);
    tutorial.OnInteractionStopped.Invoke();
    const platform::Quat before = model.GetTransform().LocalRotation();
    RunFrames(1);
    EXPECT_TRUE(shake.IsShaking()) << "the beam leaving does not stop it";
    EXPECT_NE(model.GetTransform().LocalRotation(), before);
    tutorial.OnGrabStarted.Invoke();
    EXPECT_FALSE(shake.IsShaking()) << "the lift ends the shake";
}

}  // namespace
