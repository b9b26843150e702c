/*
 * Checks how a follower takes its place from a target: the target's position plus an offset along
 * the world axes, with the target's rotation taken whole, as heading only or not at all. The
 * fixture owns one turned target and builds followers that are configured before they become
 * active. Tests then run frames and compare the follower's transform with values worked out by
 * hand. They also cover a target that moves late in a frame, is missing, comes later or is
 * destroyed, and the optional snap on creation.
 */
#include "support/EngineTest.h"

#include "core/AbstractObjectFollow.h"
#include "core/ObjectFollow.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

using D_Framework::FollowRotationMode;
using D_Framework::ObjectFollow;
using platform::GameObject;
using platform::Quat;
using platform::QuatFromEuler;
using platform::Transform;
using platform::Vec3;

namespace {

// q and -q are the same rotation.
bool SameRotation(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

// Compares axis by axis, so a failure shows which one is off; what names the situation.
void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

constexpr Vec3 OFFSET{0, 15, -11};

// Moves its object once, in its Update, as the saucer's jump to the next level does.
class Jumper final : public platform::Component {
public:
    Vec3 by{0};

protected:
    void Update() override {
        GetTransform().SetPosition(GetTransform().Position() + by);
        by = Vec3{0};
    }
};

class ObjectFollowTest : public EngineTest {
protected:
    // A target at (4, 3, -6), turned to face +x: an offset turned with it would point along -x.
    ObjectFollowTest() : target(scene().CreateObject("Target").GetTransform()) {
        target.SetPosition({4, 3, -6});
        // Three different angles, none of them zero, so a rotation taken from the wrong axis
        // shows.
        target.SetEulerAngles({30, 90, 10});
    }

    // A follower whose settings are in place before its creation step, as scene data puts them.
    ObjectFollow& MakeFollower(Vec3 startEuler, const std::function<void(ObjectFollow&)>& configure) {
        GameObject& object = scene().CreateObject("Rig");
        object.GetTransform().SetPosition(START);
        object.GetTransform().SetEulerAngles(startEuler);
        // Inactive while the settings go in: the creation step waits for SetActive(true) and then
        // finds the target, the offset and the snap flag in place. Left active, the object would
        // run that step with default settings.
        object.SetActive(false);
        ObjectFollow& follow = object.AddComponent<ObjectFollow>();
        follow.target = &target;
        follow.offset = OFFSET;
        // Runs after the defaults above, so a test can override them, even the target with null.
        configure(follow);
        object.SetActive(true);
        return follow;
    }

    // Away from the target plus OFFSET on each axis, so staying put and following cannot be
    // confused.
    static constexpr Vec3 START{-1, -2, -3};
    Transform& target;
};

struct RotationCase {
    std::string name;
    bool followRotation;
    FollowRotationMode mode;
    Vec3 startEuler;
    Quat expected;
};
void PrintTo(const RotationCase& c, std::ostream* out) { *out << c.name; }

class ObjectFollowRotationTest : public ObjectFollowTest, public testing::WithParamInterface<RotationCase> {};

TEST_P(ObjectFollowRotationTest, TakesTheOffsetPositionAndTheChosenRotation) {
    const RotationCase& c = GetParam();
    ObjectFollow& follow = MakeFollower(c.startEuler, [&](ObjectFollow& f) {
        f.followRotation = c.followRotation;
        f.followRotationMode = c.mode;
    });
    RunFrames(1);
    const Transform& rig = follow.GetTransform();
    // The expected place is (4, 3, -6) + (0, 15, -11) = (4, 18, -17).
    ExpectNear(rig.Position(), Vec3{4, 3, -6} + OFFSET, "the offset is not turned with the target");
    EXPECT_TRUE(SameRotation(rig.Rotation(), c.expected))
        << "euler " << rig.EulerAngles().x << " " << rig.EulerAngles().y << " " << rig.EulerAngles().z;
}

// The first case keeps its own rotation although its mode is XYZ, so the followRotation flag
// outranks the mode. HeadingOnly mixes the two: 50 and 5 from the follower, 90 from the target.
INSTANTIATE_TEST_SUITE_P(
    Modes, ObjectFollowRotationTest,
    testing::Values(
        RotationCase{"RotationNotFollowed", false, FollowRotationMode::XYZ, {50, 0, 5}, QuatFromEuler({50, 0, 5})},
        RotationCase{"WholeRotation", true, FollowRotationMode::XYZ, {50, 0, 5}, QuatFromEuler({30, 90, 10})},
        // Its own pitch and roll, the target's heading.
        RotationCase{"HeadingOnly", true, FollowRotationMode::Y, {50, 0, 5}, QuatFromEuler({50, 90, 5})}),
    [](const testing::TestParamInfo<RotationCase>& info) { return info.param.name; });

TEST_F(ObjectFollowTest, CatchesUpWithAJumpMadeLaterInTheSameFrame) {
    ObjectFollow& follow = MakeFollower({0, 0, 0}, [](ObjectFollow& f) { f.followRotation = false; });
    // Made after the follower, so its Update runs after the follower's would.
    Jumper& jumper = target.GetGameObject().AddComponent<Jumper>();
    RunFrames(1);
    // The jump takes z from -6 to 14, so the follower must end at z = 14 - 11 = 3. Following
    // during its own Update, ahead of the Jumper's, would leave it at -17 for this frame.
    jumper.by = {0, 0, 20};
    RunFrames(1);
    ExpectNear(follow.GetTransform().Position(), Vec3{4, 3, 14} + OFFSET, "at the new level in the frame of the jump");
}

TEST_F(ObjectFollowTest, WithoutATargetItStaysWhereItIs) {
    ObjectFollow& follow = MakeFollower({0, 0, 0}, [](ObjectFollow& f) { f.target = nullptr; });
    RunFrames(2);
    ExpectNear(follow.GetTransform().Position(), START, "no target");

    follow.SetTarget(&target);
    RunFrames(1);
    ASSERT_EQ(follow.Target(), &target);
    ExpectNear(follow.GetTransform().Position(), Vec3{4, 3, -6} + OFFSET, "a target given later");

    // The fixture's target reference must not be used once the next frame has run.
    scene().Destroy(target.GetGameObject());
    RunFrames(1);  // the target goes at the end of the frame
    EXPECT_EQ(follow.Target(), nullptr);
    // Moved back by hand, so that a follow step still using the old target would show as a move
    // away from START.
    follow.GetTransform().SetPosition(START);
    RunFrames(1);
    ExpectNear(follow.GetTransform().Position(), START, "a destroyed target");
}

TEST_F(ObjectFollowTest, SnapToPositionOnStartPlacesItOnCreationAndLeavesTheRotationToTheFollowStep) {
    const Vec3 startEuler{50, 0, 5};
    ObjectFollow& snapping = MakeFollower(startEuler, [](ObjectFollow& f) { f.snapToPositionOnStart = true; });
    ObjectFollow& waiting = MakeFollower(startEuler, [](ObjectFollow& f) { f.snapToPositionOnStart = false; });
    // No frame has run yet: the snap happened inside MakeFollower when the object became active,
    // and it touched the position alone.
    ExpectNear(snapping.GetTransform().Position(), Vec3{4, 3, -6} + OFFSET, "snapped before any frame");
    EXPECT_TRUE(SameRotation(snapping.GetTransform().Rotation(), QuatFromEuler(startEuler)));
    ExpectNear(waiting.GetTransform().Position(), START, "not snapped");

    RunFrames(1);
    // The test sets neither followRotation nor its mode, so this relies on the defaults of
    // ObjectFollow taking the whole rotation.
    EXPECT_TRUE(SameRotation(snapping.GetTransform().Rotation(), QuatFromEuler({30, 90, 10})));
    ExpectNear(waiting.GetTransform().Position(), Vec3{4, 3, -6} + OFFSET, "placed by the first follow step");
}

}  // namespace
