/*
 * Builds small scenes of colliders and bodies, advances them by physics steps, and compares what
 * is heard, where things end up and what rays hit with hand-computed values. Objects given a log
 * write each notice as a text line into the shared `heard`, so a test clears it before the part it
 * judges. Lines are compared in order, which makes the order in which objects are placed part of
 * the expectation. Parameterized suites run one scene over a table of drives, endings, handlers,
 * walls or rays, and Mover supplies the motion where it must repeat every step.
 */
#include "support/PhysicsTest.h"
#include "support/TestFolder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using platform::BoxCollider;
using platform::CapsuleCollider;
using platform::Collider;
using platform::Collision;
using platform::GameObject;
using platform::RigidBody;
using platform::SphereCollider;
using platform::Vec3;

namespace {

using Lines = std::vector<std::string>;

// Moves its object along +x by a fixed distance per physics step, in one of the ways the game
// moves things.
enum class Drive { Transform, KinematicMove, DynamicMove, DynamicVelocity };

// Velocity is set once at the start and then left to the simulation, while the other drives ask
// for a new position in every fixed step.
class Mover final : public platform::Component {
public:
    Drive drive = Drive::Transform;
    // A distance per physics step, not per second.
    Vec3 perStep{0};

protected:
    void Start() override {
        // Turns a distance per step into units per second. A wall case of speed 80 stores 80 *
        // FIXED_DELTA_TIME in perStep, and this division gives 80 back.
        if (drive == Drive::DynamicVelocity) GetComponent<RigidBody>()->SetVelocity(perStep / GetTime().fixedDeltaTime);
    }
    void FixedUpdate() override {
        // Counted from where the object stands now, not from a running target. A body held up by a
        // wall therefore asks for just one perStep beyond its present place, however long it has
        // been pushing.
        const Vec3 next = GetTransform().Position() + perStep;
        if (drive == Drive::Transform) GetTransform().SetPosition(next);
        // DynamicVelocity matches neither condition, so nothing here overrides the velocity set in
        // Start.
        if (drive == Drive::KinematicMove || drive == Drive::DynamicMove) GetComponent<RigidBody>()->MovePosition(next);
    }
};

// --- triggers ---------------------------------------------------------------------------------

class PhysicsTriggerTest : public PhysicsTest, public testing::WithParamInterface<Drive> {};

// A ball-shaped volume of radius 0.5 passes a unit box at the origin, 0.3 per step from x = -3:
// its centre is at -0.9 after step 7 (overlapping), at 0.9 after step 13, at 1.2 after step 14.
TEST_P(PhysicsTriggerTest, VolumePassingAnItemEntersStaysEveryStepAndExits) {
    GameObject& item = Place("Item", {0, 0, 0});
    Box(item, Vec3{1});
    Log(item);
    GameObject& volume = Place("Volume", {-3, 0, 0});
    // The radius is left at its default, and the expected steps below hold only while that is 0.5.
    volume.AddComponent<SphereCollider>().isTrigger = true;
    // With Drive::Transform the volume stays a bare collider without a body, so the suite also
    // covers a trigger moved by its transform alone.
    if (GetParam() != Drive::Transform) Body(volume, GetParam() == Drive::KinematicMove);
    auto& mover = volume.AddComponent<Mover>();
    mover.drive = GetParam();
    mover.perStep = {0.3f, 0, 0};
    Log(volume);

    std::vector<Lines> steps;
    for (int i = 0; i < 16; ++i) steps.push_back(NextStep());

    const Lines none;
    // The item is placed first and is told first. The vectors are compared whole, so swapping the
    // two Place calls would break each expected pair.
    const Lines enter{"Item: TriggerEnter Volume", "Volume: TriggerEnter Item"};
    const Lines stay{"Item: TriggerStay Volume", "Volume: TriggerStay Item"};
    const Lines exit{"Item: TriggerExit Volume", "Volume: TriggerExit Item"};
    // Entry i is what step i + 1 brought. The shapes overlap while the centres are less than 0.5 +
    // 0.5 = 1 apart: at -1.2 after step 6 there is nothing, at -0.9 after step 7 the enter, then
    // six stays up to 0.9, and at 1.2 the exit.
    const std::vector<Lines> expected{none, none, none, none, none, none, enter, stay,
                                      stay, stay, stay, stay, stay, exit, none,  none};
    EXPECT_EQ(steps, expected);
    // Sixteen steps of 0.3 from -3 end at 1.8. A trigger that met resistance from the item, even
    // as a dynamic body, would fall short of it.
    EXPECT_NEAR(volume.GetTransform().Position().x, -3 + 16 * 0.3f, 1e-4f) << "the volume went its way unhindered";
}

std::string DriveName(const testing::TestParamInfo<Drive>& info) {
    // Indexed by the enumerator's value, so the names must keep the order of Drive. They become
    // part of the test names, where googletest takes only letters, digits and underscores.
    const char* names[] = {"Transform", "KinematicMove", "DynamicMove", "DynamicVelocity"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsTriggerTest,
                         testing::Values(Drive::Transform, Drive::KinematicMove, Drive::DynamicMove,
                                         Drive::DynamicVelocity),
                         DriveName);

// Neither the volume nor the fence has a body, so the first contact must come from a change of
// scale on the parent alone.
TEST_F(PhysicsTest, TriggerGrowingWithItsParentsScaleCatchesWhatItNowOverlapsThenABody) {
    GameObject& beam = Place("Beam", {0, 0, 0});
    GameObject& volume = Place("Volume", {0, 0, 0}, &beam);
    Box(volume, Vec3{1}, true);
    Log(volume);
    Box(Place("Fence", {2, 0, 0}), Vec3{1});  // static, like the volume so far
    GameObject& cow = Place("Cow", {4.5f, 0, 0});
    // With the default radius of 0.5 a height of 1 leaves no straight part, so the capsule is a
    // ball reaching 0.5 to each side.
    cow.AddComponent<CapsuleCollider>().height = 1;
    RigidBody& cowBody = Body(cow, true);

    EXPECT_EQ(NextStep(), Lines{});
    beam.GetTransform().SetLocalScale({5, 1, 1});  // the volume now reaches from -2.5 to 2.5
    EXPECT_EQ(NextStep(), Lines{"Volume: TriggerEnter Fence"});
    cowBody.MovePosition({3.2f, 0, 0});  // its capsule reaches down to 2.7
    EXPECT_EQ(NextStep(), Lines{"Volume: TriggerStay Fence"});
    // The cow now reaches down to 2.3, inside the volume's edge at 2.5. At 3.2 it had stopped at
    // 2.7, just short.
    cowBody.MovePosition({2.8f, 0, 0});
    // The extra parentheses keep the macro from splitting the list at its comma, since braces do
    // not protect commas from the preprocessor.
    EXPECT_EQ(NextStep(), (Lines{"Volume: TriggerStay Fence", "Volume: TriggerEnter Cow"}));
    // The volume shrinks back to 0.5 on each side, away from the fence's near face at 1.5 and from
    // the cow, so both contacts end in the same step.
    beam.GetTransform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(NextStep(), (Lines{"Volume: TriggerExit Fence", "Volume: TriggerExit Cow"}));
}

// The beam's volume hangs two levels below the rig that flies: moving the rig alone must move it.
TEST_F(PhysicsTest, MovingAGrandparentMovesTheColliderBelowItInTheSameStep) {
    GameObject& rig = Place("Rig", {0, 0, 0});
    GameObject& arm = Place("Arm", {0, 0, 0}, &rig);
    GameObject& volume = Place("Volume", {0, 0, 0}, &arm);
    Box(volume, Vec3{1}, true);
    Log(volume);
    Box(Place("Fence", {3, 0, 0}), Vec3{1});

    EXPECT_EQ(NextStep(), Lines{});
    // Only the topmost transform is written. The volume's world position becomes 3, in the middle
    // of the fence, though neither its own local position nor the arm's has changed.
    rig.GetTransform().SetPosition({3, 0, 0});
    EXPECT_EQ(NextStep(), Lines{"Volume: TriggerEnter Fence"});
    rig.GetTransform().SetPosition({0, 0, 0});
    EXPECT_EQ(NextStep(), Lines{"Volume: TriggerExit Fence"});
}

// --- contacts ending with their colliders ------------------------------------------------------

struct EndingCase {
    const char* name;
    // Ends the contact, called once between steps while both objects still overlap.
    std::function<void(GameObject& item, GameObject& volume, platform::Scene&)> end;
    Lines exits;  // heard by the end of the frame of the call
};

class PhysicsContactEndTest : public PhysicsTest, public testing::WithParamInterface<EndingCase> {};

// An item overlapped by a kinematic trigger volume; the contact ends because one of them goes.
TEST_P(PhysicsContactEndTest, EndsAtOnceWithExitsAndIsNeverHeardOfAgain) {
    GameObject& item = Place("Item", {0, 0, 0});
    Box(item, Vec3{1});
    Log(item);
    GameObject& volume = Place("Volume", {0.5f, 0, 0});
    Box(volume, Vec3{1}, true);
    Body(volume, true);
    Log(volume);
    // The first step brings the enter and the second the stay. The item is told first, so the last
    // line heard must be the volume's stay, which proves the contact is running before it is
    // ended.
    RunSteps(2);
    ASSERT_EQ(heard.back(), "Volume: TriggerStay Item");

    heard.clear();
    GetParam().end(item, volume, scene());
    RunFrames(1);  // deferred destruction happens at the end of the frame
    // A physics step may still come before then, and the survivor hears the contact last once more.
    std::erase(heard, "Volume: TriggerStay Item");
    std::erase(heard, "Item: TriggerStay Volume");
    // With the stays erased, whatever is left must be the exits alone, in order. A second enter or
    // a doubled exit would show here.
    EXPECT_EQ(heard, GetParam().exits);
    // The contact must be gone from the world's own books as well, not merely silent.
    EXPECT_EQ(physics().ContactCount(), 0u);

    heard.clear();
    RunSteps(3);
    EXPECT_EQ(heard, Lines{}) << "nothing more of that contact";
}

// An object that is deactivated or destroyed hears no exit itself; the one that remains does. Each
// `exits` list follows from who is still active after the call.
const EndingCase endings[] = {
    {"ItemDeactivated",
     [](GameObject& item, GameObject&, platform::Scene&) { item.SetActive(false); },
     {"Volume: TriggerExit Item"}},
    {"VolumeDeactivated",
     [](GameObject&, GameObject& volume, platform::Scene&) { volume.SetActive(false); },
     {"Item: TriggerExit Volume"}},
    {"ItemDestroyed",
     [](GameObject& item, GameObject&, platform::Scene& scene) { scene.Destroy(item); },
     {"Volume: TriggerExit Item"}},
    {"VolumeDestroyed",
     [](GameObject&, GameObject& volume, platform::Scene& scene) { scene.Destroy(volume); },
     {"Item: TriggerExit Volume"}},
    // Only the collider goes: its object is still active, so both sides hear of it.
    {"ItemColliderDisabled",
     [](GameObject& item, GameObject&, platform::Scene&) { item.GetComponent<BoxCollider>()->SetEnabled(false); },
     {"Item: TriggerExit Volume", "Volume: TriggerExit Item"}},
    {"BothDestroyed",
     [](GameObject& item, GameObject& volume, platform::Scene& scene) {
         // Destruction waits for the end of the frame, so both are already marked when it happens
         // and no survivor is left to be told.
         scene.Destroy(item);
         scene.Destroy(volume);
     },
     {}},
};

// The name of each case becomes the test's suffix, so names must be unique within the table and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Physics, PhysicsContactEndTest, testing::ValuesIn(endings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ExitIsHeardInsideTheCallAndAReactivatedItemEntersAgain) {
    GameObject& item = Place("Item", {0, 0, 0});
    Box(item, Vec3{1});
    GameObject& volume = Place("Volume", {0.5f, 0, 0});
    Box(volume, Vec3{1}, true);
    Log(volume);
    RunSteps(1);
    // At 0.4 it still overlaps the item, so the contact lives on while the volume changes from
    // static to moved.
    volume.GetTransform().SetPosition({0.4f, 0, 0});  // moved: no longer static
    RunSteps(1);

    heard.clear();
    item.SetActive(false);
    // No step or frame runs between SetActive and this check, so the notice must be delivered
    // inside the call.
    EXPECT_EQ(heard, Lines{"Volume: TriggerExit Item"});
    item.SetActive(true);
    // The contact starts anew after reactivation: an enter, not a stay, although neither object
    // has moved.
    EXPECT_EQ(NextStep(), Lines{"Volume: TriggerEnter Item"});
}

struct HandlerCase {
    const char* name;
    // Runs inside the item's own enter notice, while the volume has yet to be told of the contact.
    std::function<void(NoticeLog& item, GameObject& volume)> onItemEnter;
    Lines heard;  // over three steps
};

class PhysicsNoticeHandlerTest : public PhysicsTest, public testing::WithParamInterface<HandlerCase> {};

// The item joined the world first, so it hears each notice before the volume does.
TEST_P(PhysicsNoticeHandlerTest, MayEndTheContactTheyAreToldOf) {
    GameObject& item = Place("Item", {0, 0, 0});
    Box(item, Vec3{1});
    NoticeLog& itemLog = Log(item);
    GameObject& volume = Place("Volume", {0.5f, 0, 0});
    Box(volume, Vec3{1}, true);
    Body(volume, true);
    Log(volume);
    itemLog.onNotice = [&](NoticeLog& self, const std::string& kind) {
        // Ending the contact can send the item an exit from within this very handler. Acting on
        // enters alone keeps that nested notice from running the action again.
        if (kind == "TriggerEnter") GetParam().onItemEnter(self, volume);
    };
    RunSteps(3);
    // No line of the volume's appears in the tables: it was never told of the enter, so it is owed
    // no exit. No stays may follow in the two later steps either.
    EXPECT_EQ(heard, GetParam().heard);
}

// The item has heard its enter, so it also gets the matching exit, unless it has deactivated
// itself.
const HandlerCase handlers[] = {
    // As an animal hides itself when its lift ends: the volume never heard of the contact.
    {"ItemDeactivatesItself",
     [](NoticeLog& item, GameObject&) { item.GetGameObject().SetActive(false); },
     {"Item: TriggerEnter Volume"}},
    {"ItemDestroysTheVolume",
     [](NoticeLog& item, GameObject& volume) { item.GetScene().Destroy(volume); },
     {"Item: TriggerEnter Volume", "Item: TriggerExit Volume"}},
    {"ItemDisablesItsCollider",
     [](NoticeLog& item, GameObject&) { item.GetComponent<BoxCollider>()->SetEnabled(false); },
     {"Item: TriggerEnter Volume", "Item: TriggerExit Volume"}},
};

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsNoticeHandlerTest, testing::ValuesIn(handlers),
                         [](const auto& info) { return std::string(info.param.name); });

// --- collisions --------------------------------------------------------------------------------

TEST_F(PhysicsTest, FallingBoxCollidesWithTheGroundRestsOnItAndLeaves) {
    // Half a unit down with a height of 1 puts the ground's top at y = 0, so a unit crate resting
    // on it has its centre at 0.5.
    GameObject& ground = Place("Ground", {0, -0.5f, 0});
    Box(ground, {20, 1, 20});
    NoticeLog& groundLog = Log(ground);
    GameObject& crate = Place("Crate", {0, 2, 0});
    Box(crate, Vec3{1});
    RigidBody& crateBody = Body(crate, false, true);
    Log(crate);

    int enters = 0;
    // Stops at the first step in which the crate reports an enter. The limit of 100 steps makes a
    // crate that never lands fail instead of looping forever.
    for (int i = 0; i < 100 && enters == 0; ++i)
        for (const std::string& line : NextStep()) enters += line == "Crate: CollisionEnter Ground";
    ASSERT_EQ(enters, 1);
    EXPECT_EQ(heard, (Lines{"Ground: CollisionEnter Crate", "Crate: CollisionEnter Ground"}));
    EXPECT_EQ(groundLog.lastBody, &crateBody) << "the ground is told of the crate's body";
    EXPECT_NEAR(groundLog.lastNormal.y, -1.0f, 1e-3f) << "pointing from the crate toward the ground";

    // A body lying still must go on being reported: each of the 50 steps has to bring exactly one
    // stay for each side.
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(NextStep(), (Lines{"Ground: CollisionStay Crate", "Crate: CollisionStay Ground"})) << "step " << i;
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f) << "resting on the ground";
    EXPECT_NEAR(crateBody.Velocity().y, 0.0f, 0.05f);

    // A dynamic body placed by its transform jumps there at once. Its underside is then near 2.5,
    // far off the ground, so the very next step must bring the exits.
    crate.GetTransform().SetPosition({0, 3, 0});
    EXPECT_EQ(NextStep(), (Lines{"Ground: CollisionExit Crate", "Crate: CollisionExit Ground"}));
}

// As a roaming animal walks into a wall: a kinematic body whose solid collider sits on a child.
TEST_F(PhysicsTest, CollisionNamesTheOtherBodysObjectAndCollider) {
    GameObject& wall = Place("Wall", {2, 0, 0});
    Box(wall, {0.5f, 2, 4});
    NoticeLog& wallLog = Log(wall);
    GameObject& cart = Place("Cart", {0, 0, 0});
    Body(cart, true);
    // The bumper's front starts at 1 + 0.25 = 1.25, and the wall's face is at 2 - 0.25 = 1.75.
    GameObject& bumper = Place("Bumper", {1, 0, 0}, &cart);
    BoxCollider& bumperBox = Box(bumper, {0.5f, 0.5f, 0.5f});
    Log(bumper);

    EXPECT_EQ(NextStep(), Lines{});
    cart.GetTransform().SetPosition({0.4f, 0, 0});  // the bumper now reaches 1.65, the wall begins at 1.75
    EXPECT_EQ(NextStep(), Lines{});
    // The bumper now reaches 1.85, a tenth into the wall.
    cart.GetTransform().SetPosition({0.6f, 0, 0});
    // The wall's line names the cart, which owns the body, while the notice on the other side
    // reaches the bumper, which owns the collider.
    EXPECT_EQ(NextStep(), (Lines{"Wall: CollisionEnter Cart", "Bumper: CollisionEnter Wall"}));
    EXPECT_EQ(wallLog.lastCollider, &bumperBox);
    EXPECT_EQ(wallLog.lastBody, cart.GetComponent<RigidBody>());
    EXPECT_EQ(NextStep(), (Lines{"Wall: CollisionStay Cart", "Bumper: CollisionStay Wall"}))
        << "still touching although nothing moved";
    EXPECT_NEAR(cart.GetTransform().Position().x, 0.6f, 1e-6f) << "a kinematic body is not pushed back";
}

// --- bodies ------------------------------------------------------------------------------------

struct WallCase {
    const char* name;
    Drive drive;
    float speed;  // units per second toward the wall
    platform::ColliderShape shape;
};

class PhysicsWallTest : public PhysicsTest, public testing::WithParamInterface<WallCase> {};

// A saucer-like body (dynamic, no gravity, upright) is driven at a thin wall whose face is at
// x = 4.9; its shape reaches 0.5 ahead of its centre.
TEST_P(PhysicsWallTest, DrivenBodyStopsAtTheWall) {
    const WallCase& c = GetParam();
    Box(Place("Wall", {5, 0, 0}), {0.2f, 4, 4});
    GameObject& saucer = Place("Saucer", {0, 0, 0});
    // Sphere and capsule keep their default sizes. Their radius must be 0.5 for `front` below to
    // be right.
    switch (c.shape) {
        case platform::ColliderShape::Box:
            Box(saucer, Vec3{1});
            break;
        case platform::ColliderShape::Sphere:
            saucer.AddComponent<SphereCollider>();
            break;
        case platform::ColliderShape::Capsule:
            saucer.AddComponent<CapsuleCollider>();
            break;
    }
    Body(saucer, false);
    auto& mover = saucer.AddComponent<Mover>();
    mover.drive = c.drive;
    // Mover works in distance per step. The velocity drive divides by the same step time again and
    // so gets c.speed back.
    mover.perStep = {c.speed * platform::Time::FIXED_DELTA_TIME, 0, 0};

    float front = 0;
    for (int i = 0; i < 100; ++i) {
        RunSteps(1);
        front = saucer.GetTransform().Position().x + 0.5f;
        // Checked after every step, so a body that jumps through the thin wall fails at that step,
        // wherever it ends up later.
        ASSERT_LE(front, 4.9f + 0.02f) << "through the wall's face at step " << i;
    }
    // The centre has 4.4 to travel, from 0 to 4.9 - 0.5. A new case must be fast enough to cover
    // that within the 100 steps, or it fails here without ever touching the wall.
    EXPECT_GE(front, 4.9f - 0.02f) << "it reached the wall";
    EXPECT_NEAR(saucer.GetTransform().Position().y, 0.0f, 0.02f) << "and was not thrown off its course";
}

const WallCase wallCases[] = {
    {"MovedSlowly", Drive::DynamicMove, 3, platform::ColliderShape::Box},
    {"MovedFast", Drive::DynamicMove, 80, platform::ColliderShape::Box},
    {"PushedByVelocity", Drive::DynamicVelocity, 80, platform::ColliderShape::Box},
    {"BallMovedFast", Drive::DynamicMove, 80, platform::ColliderShape::Sphere},
    {"CapsuleByVelocity", Drive::DynamicVelocity, 25, platform::ColliderShape::Capsule},
};

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsWallTest, testing::ValuesIn(wallCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, MovePositionReachesItsTargetInOneStepAndLeavesTheVelocityAsItWas) {
    GameObject& saucer = Place("Saucer", {0, 1, 0});
    Box(saucer, Vec3{1});
    RigidBody& body = Body(saucer, false);
    GameObject& cart = Place("Cart", {0, 1, 5});
    Box(cart, Vec3{1});
    RigidBody& cartBody = Body(cart, true);
    RunSteps(1);

    body.MovePosition({1, 1, 0});
    cartBody.MovePosition({1, 1, 5});
    RunSteps(1);
    EXPECT_NEAR(saucer.GetTransform().Position().x, 1.0f, 1e-4f);
    // The move must leave no speed behind: the body was at rest without gravity, so its velocity
    // has to be exactly zero again.
    EXPECT_EQ(body.Velocity(), Vec3{0});
    // The kinematic body must land on its target exactly, while the dynamic one is allowed a small
    // error.
    EXPECT_EQ(cart.GetTransform().Position(), Vec3(1, 1, 5));
    RunSteps(3);
    EXPECT_NEAR(saucer.GetTransform().Position().x, 1.0f, 1e-4f) << "no drift after the move";
}

// The same scene run twice, each in a fresh engine, ends in the same state to the last bit.
TEST_F(PhysicsTest, SameInputGivesTheSamePosesAndNotices) {
    auto run = [this] {
        heard.clear();
        Box(Place("Ground", {0, -0.5f, 0}), {20, 1, 20});
        std::vector<GameObject*> crates;
        for (int i = 0; i < 6; ++i) {
            // Centres are 1.1 apart in height and the shapes 1 high, so none overlap at the start.
            // The sideways offsets make them land off centre and tumble.
            GameObject& crate = Place("Crate" + std::to_string(i), {0.3f * i, 1.0f + 1.1f * i, 0.2f * i});
            if (i % 2 == 0)
                Box(crate, Vec3{1});
            else
                crate.AddComponent<SphereCollider>();
            crate.AddComponent<RigidBody>();  // free to tumble
            Log(crate);
            crates.push_back(&crate);
        }
        GameObject& sweeper = Place("Sweeper", {-4, 0.5f, 0});
        Box(sweeper, {1, 1, 3}, true);
        // Keeps the default Transform drive: in 150 steps of 0.05 the trigger goes from x = -4 to
        // 3.5, right through the pile.
        auto& mover = sweeper.AddComponent<Mover>();
        mover.perStep = {0.05f, 0, 0};
        RunSteps(150);
        std::vector<float> state;
        for (GameObject* crate : crates) {
            const Vec3 p = crate->GetTransform().Position();
            const platform::Quat q = crate->GetTransform().Rotation();
            state.insert(state.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        // Returned as plain numbers and text, with no pointers into the scene, because the first
        // result must outlive the engine that made it.
        return std::pair{state, heard};
    };
    const auto first = run();
    // The old engine is shut down before a new one takes its place, so the second run starts from
    // nothing the first has left.
    ShutDown();
    engine.emplace();
    const auto second = run();
    // Compared without a tolerance: a difference in the last bit of any coordinate is a failure.
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
    // Two empty lists would be equal too, so this makes sure that something happened.
    EXPECT_GT(first.second.size(), 100u) << "the crates did meet the ground, each other and the sweeper";
}

// --- ray casts ---------------------------------------------------------------------------------

struct RayCase {
    const char* name;
    platform::LayerMask mask;
    float maxDistance;
    platform::TriggerQuery triggers;
    const char* hit;  // null: no hit
    // Along the ray in world units; not looked at when `hit` is null.
    float distance;
};

// The layers of the ray casts, in the order they are numbered.
enum RayLayer { DEFAULT_LAYER, CRATES_LAYER, AREAS_LAYER, EMPTY_LAYER };

class PhysicsRayCastTest : public PhysicsTest, public testing::WithParamInterface<RayCase> {};

// Along +z from the origin: a trigger at 2 (on "Areas"), a crate on "Crates" at 5 (its face at
// 4.5) and a wall on the default layer at 10 (face at 9.5).
TEST_P(PhysicsRayCastTest, FindsTheNearestColliderInTheMask) {
    // The names must stand in the order of RayLayer, because the masks are made from those numbers
    // while the colliders below choose their layer by name.
    physics().SetLayers(platform::LayerMatrix({"Default", "Crates", "Areas", "Empty"}));
    Box(Place("Area", {0, 0, 2}), Vec3{1}, true).layer = "Areas";
    GameObject& crate = Place("Crate", {0, 0, 5});
    Box(crate, Vec3{1}).layer = "Crates";
    Body(crate, false);
    Box(Place("Wall", {0, 0, 10}), {4, 4, 1});
    RunSteps(1);

    const RayCase& c = GetParam();
    // The direction is 2 long, yet the crate is expected at 4.5 and not at 2.25: distances are in
    // world units whatever the direction's length.
    const auto hit = physics().RayCast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, c.triggers);
    if (!c.hit) {
        // The message is built only when the expectation fails, that is, when there is a hit, so
        // reading through `hit` is valid here.
        EXPECT_FALSE(hit.has_value()) << hit->collider->GetGameObject().Name();
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->GetGameObject().Name(), c.hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // The ray starts at the origin and runs along z, so the hit point's z equals the distance.
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
}

constexpr float FAR = std::numeric_limits<float>::infinity();
using platform::ALL_LAYERS;
using platform::LayerBit;
using platform::TriggerQuery;

// The near faces lie at 1.5 (area), 4.5 (crate) and 9.5 (wall). Each row takes away some of them
// by mask, trigger rule or length, and expects the nearest one left; at a length of 4.4 the crate
// is missed by 0.1.
const RayCase rays[] = {
    {"AllLayersSkipTriggers", ALL_LAYERS, FAR, TriggerQuery::Ignore, "Crate", 4.5f},
    {"AllLayersWithTriggers", ALL_LAYERS, FAR, TriggerQuery::Collide, "Area", 1.5f},
    {"CrateLayerOnly", LayerBit(CRATES_LAYER), FAR, TriggerQuery::Ignore, "Crate", 4.5f},
    {"MaskWithoutTheCrate", ~LayerBit(CRATES_LAYER), FAR, TriggerQuery::Collide, "Area", 1.5f},
    {"MaskWithoutCrateOrTriggers", ~LayerBit(CRATES_LAYER), FAR, TriggerQuery::Ignore, "Wall", 9.5f},
    {"NoMatchingLayer", LayerBit(EMPTY_LAYER), FAR, TriggerQuery::Collide, nullptr, 0},
    {"TooShort", ALL_LAYERS, 4.4f, TriggerQuery::Ignore, nullptr, 0},
};

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsRayCastTest, testing::ValuesIn(rays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RayCastSeesCollidersWhereTheyAreNowBetweenSteps) {
    GameObject& crate = Place("Crate", {0, 0, 5});
    Box(crate, Vec3{1});
    // The crate covers x from -0.5 to 0.5, so a ray at x = 3 passes it. This first cast also means
    // that a position remembered from it would make the next one miss.
    EXPECT_FALSE(physics().RayCast({3, 0, 0}, {0, 0, 1}).has_value()) << "not in the way yet";
    crate.GetTransform().SetPosition({3, 0, 5});
    const auto hit = physics().RayCast({3, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

// --- scene data --------------------------------------------------------------------------------

TEST_F(PhysicsTest, BodiesAndCollidersLoadFromSceneDataAndBadSettingsAreReported) {
    namespace fs = std::filesystem;
    const TestFolder folder;
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the library reads it. The root's settings are good; the child holds three bad ones: a
    // layer given as a number, an unknown layer and a negative size.
    std::ofstream(folder / "cow.json") << R"({ "root": { "name": "Cow", "scale": [2, 2, 2], "components": [
        { "type": "RigidBody", "isKinematic": true, "mass": 3 },
        { "type": "CapsuleCollider", "radius": 0.25, "height": 1, "center": [0, 0.5, 0], "layer": "Cows" } ],
      "children": [ { "name": "Muzzle", "components": [
        { "type": "SphereCollider", "radius": 0.1, "isTrigger": true, "layer": 1 },
        { "type": "BoxCollider", "size": [1, -1, 1], "layer": "Moon" } ] } ] } })";
    // Set before the templates are checked, since layer names are judged against this list and the
    // error text quotes it.
    physics().SetLayers(platform::LayerMatrix({"Default", "Cows"}));
    platform::DataReport report;
    auto library = platform::AssetLibrary::Load(folder, report);
    library->CheckTemplates(scene(), report);
    const std::string at = (folder / "cow.json").generic_string() + ": /root/children/0/components/";
    // The whole report is compared, so the order counts: component by component, and within the
    // box its layer before its size.
    EXPECT_EQ(report.ToString(), at + "0/layer: expected text\n" + at +
                                     "1/layer: no collision layer is named \"Moon\" (the layers: Default, Cows)\n" +
                                     at + "1/size: must not be negative\n");

    // The template can still be instantiated although its check reported errors in the child.
    GameObject& cow = library->Get<platform::SceneTemplate>("cow.json")->Instantiate(scene(), {0, 0, 0});
    RunSteps(1);
    // The capsule is 2 high and 1 wide at this scale, its centre 1 above the cow's origin.
    const platform::LayerMask cows = physics().Layers().Mask({"Cows"});
    // The radius of 0.25 doubles to 0.5 with the object's scale, so a ray from x = -5 through the
    // capsule's middle meets it after 4.5.
    const auto hit = physics().RayCast({-5, 1, 0}, {1, 0, 0}, FAR, cows);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 4.5f, 5e-3f);  // rays meet round shapes only this closely
    EXPECT_EQ(hit->collider->AttachedRigidBody(), cow.GetComponent<RigidBody>());
    // The scaled capsule ends at y = 2, so a ray at 2.1 passes over it. It would be hit if the
    // height or centre were scaled too far.
    EXPECT_FALSE(physics().RayCast({-5, 2.1f, 0}, {1, 0, 0}, FAR, cows).has_value()) << "above its cap";
    EXPECT_TRUE(cow.GetComponent<RigidBody>()->isKinematic);
}

}  // namespace
