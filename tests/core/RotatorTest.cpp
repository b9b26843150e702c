/*
 * Runs a rotator component through simulated frames and compares the object's local rotation with
 * quaternions worked out by hand. The fixture builds each rotator on an inactive object, lets the
 * test write its settings, then activates it. The rate cases cover turning about the object's own
 * axes and changing its Euler angles directly. The other tests switch the rotation off and on
 * again, and give two identical copies new seeds.
 */
#include "support/EngineTest.h"

#include "core/D_Rotator.h"
#include "core/random/RandomVector3Data.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

using D_Framework::D_Rotator;
using D_Framework::RandomVector3Data;
using platform::Quat;
using platform::QuatFromEuler;
using platform::Vec3;

namespace {

// q and -q are the same rotation.
bool SameRotation(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

class RotatorTest : public EngineTest {
protected:
    // A rotator whose settings are in place before its creation step, as scene data puts them.
    D_Rotator& MakeRotator(Vec3 startEuler, const std::function<void(D_Rotator&)>& configure) {
        platform::GameObject& object = scene().CreateObject("Rotating");
        object.GetTransform().SetLocalEulerAngles(startEuler);
        // While the object is inactive the new component does not come alive, so configure can
        // still write its fields. Added to an active object, it would start from default settings,
        // and the seed test below would not see a value drawn from its own range.
        object.SetActive(false);
        D_Rotator& rotator = object.AddComponent<D_Rotator>();
        configure(rotator);
        object.SetActive(true);
        return rotator;
    }
};

struct RateCase {
    std::string name;
    Vec3 startEuler;
    Vec3 rotationVector;
    float rotationSpeed;
    bool rotateDirectly;
    Quat expectedAfterOneSecond;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const RateCase& c, std::ostream* out) { *out << c.name; }

class RotatorRateTest : public RotatorTest, public testing::WithParamInterface<RateCase> {};

TEST_P(RotatorRateTest, TurnsByRateTimesSpeedEachSecond) {
    const RateCase& c = GetParam();
    D_Rotator& rotator = MakeRotator(c.startEuler, [&](D_Rotator& r) {
        r.rotationVector = c.rotationVector;
        r.rotationSpeed = c.rotationSpeed;
        r.rotateDirectly = c.rotateDirectly;
    });
    // Sixty frames of 1/60 s make one second, so the total turn is rotationVector times
    // rotationSpeed, for example 90 * 2 = 180 degrees.
    RunFrames(60);
    const Quat actual = rotator.GetTransform().LocalRotation();
    EXPECT_TRUE(SameRotation(actual, c.expectedAfterOneSecond))
        << "euler " << platform::EulerFromQuat(actual).x << " " << platform::EulerFromQuat(actual).y << " "
        << platform::EulerFromQuat(actual).z;
}

// Multiplying the start rotation on the right by the turn applies the turn in the object's own
// axes. The direct case adds to the Euler angles instead: 350 + 30 = 380, which is a yaw of 20,
// with the roll still 40. The closing lambda turns each name into a test name, so names must be
// unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rates, RotatorRateTest,
    testing::Values(
        // Tilted forward, it still spins about its own (tilted) up axis, not the world's.
        RateCase{"SpeedTwoAboutItsOwnYAxis",
                 {30, 0, 0},
                 {0, 90, 0},
                 2,
                 false,
                 QuatFromEuler({30, 0, 0}) * QuatFromEuler({0, 180, 0})},
        RateCase{"NegativeSpeedTurnsBack", {0, 0, 0}, {0, 90, 0}, -1, false, QuatFromEuler({0, -90, 0})},
        // Directly: the yaw passes 360 and wraps, the roll stays an Euler angle of its own (turning
        // about the local y axis would have carried the roll round with it).
        RateCase{"DirectlyWrapsTheEulerAngles", {0, 350, 40}, {0, 30, 0}, 1, true, QuatFromEuler({0, 20, 40})}),
    [](const testing::TestParamInfo<RateCase>& info) { return info.param.name; });

TEST_F(RotatorTest, ToggleRotationStopsResetsAndResumesFromWhereItIs) {
    // The speed keeps its default, and 45 degrees after half a second at 90 degrees per second
    // holds only if that default is 1.
    D_Rotator& rotator = MakeRotator({0, 0, 0}, [](D_Rotator& r) { r.rotationVector = {0, 90, 0}; });
    platform::Transform& transform = rotator.GetTransform();
    RunFrames(30);
    ASSERT_NEAR(transform.LocalEulerAngles().y, 45, 1e-3f);

    rotator.ToggleRotation(false, false);
    RunFrames(30);
    EXPECT_NEAR(transform.LocalEulerAngles().y, 45, 1e-3f) << "stopped where it was";

    rotator.ToggleRotation(true, false);
    RunFrames(30);
    EXPECT_NEAR(transform.LocalEulerAngles().y, 90, 1e-3f) << "resumed from the current rotation";

    // The second argument asks for the reset. It is checked before another frame runs, so the
    // reset has to happen inside the call.
    rotator.ToggleRotation(false, true);
    EXPECT_TRUE(SameRotation(transform.LocalRotation(), platform::IDENTITY_ROTATION));
    RunFrames(30);
    EXPECT_TRUE(SameRotation(transform.LocalRotation(), platform::IDENTITY_ROTATION)) << "and stays there";
}

TEST_F(RotatorTest, UpdateSeedStartsTheNewSeedsSeriesSoCopiesSpinApart) {
    const RandomVector3Data range{true, 1337, Vec3{-90, -90, -90}, Vec3{90, 90, 90}};
    auto copy = [&](D_Rotator& r) {
        r.rotateBetweenValues = true;
        r.rotationVectorData = range;
    };
    D_Rotator& first = MakeRotator({0, 0, 0}, copy);
    D_Rotator& second = MakeRotator({0, 0, 0}, copy);
    // A new copy of the range yields the first draw of seed 1337, the value each rotator must have
    // taken on activation.
    ASSERT_EQ(first.rotationValue, RandomVector3Data(range).GetRandomValue()) << "drawn from the range on creation";
    ASSERT_EQ(first.rotationValue, second.rotationValue) << "copies of one setting draw alike";

    first.UpdateSeed();
    second.UpdateSeed();
    EXPECT_NE(first.rotationVectorData.seed, second.rotationVectorData.seed);
    EXPECT_NE(first.rotationValue, second.rotationValue);
    for (const D_Rotator* rotator : {&first, &second}) {
        RandomVector3Data fresh{true, rotator->rotationVectorData.seed, Vec3{-90, -90, -90}, Vec3{90, 90, 90}};
        EXPECT_EQ(rotator->rotationValue, fresh.GetRandomValue()) << "the first draw of the new seed";
    }
}

}  // namespace
