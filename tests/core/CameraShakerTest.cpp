#include "support/EngineTest.h"

#include "core/D_CameraShaker.h"
#include "platform/core/DataReport.h"
#include "platform/core/DeveloperCommands.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

using D_Framework::D_CameraShaker;
using D_Framework::ShakeMethod;
using D_Framework::ShakeReductionType;
using platform::GameObject;
using platform::Quat;
using platform::Vec3;

namespace {

// A tilted, turned camera: its Euler angles do not survive a round trip through a rotation bit
// for bit, so a step that rewrites them at rest shows as a change.
constexpr Vec3 REST{50, 30, 0};

// Exactly, not nearly: a camera at rest must not creep.
void ExpectExactly(const Quat& actual, const Quat& expected, const std::string& what) {
    EXPECT_TRUE(actual.w == expected.w && actual.x == expected.x && actual.y == expected.y && actual.z == expected.z)
        << what << ": (" << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z << ") for ("
        << expected.w << ", " << expected.x << ", " << expected.y << ", " << expected.z << ")";
}
// The same rotation up to the last bits that setting a rotation spends on normalising it.
void ExpectSameRotation(const Quat& actual, const Quat& expected, const std::string& what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << what << ", component " << i;
}

class CameraShakerTest : public EngineTest {
protected:
    // A camera shaking itself, its settings in place before its creation step as scene data puts them.
    D_CameraShaker& MakeShaker(Vec3 restEuler, const std::function<void(D_CameraShaker&)>& configure = {}) {
        GameObject& camera = scene().CreateObject("Camera");
        camera.GetTransform().SetLocalEulerAngles(restEuler);
        camera.SetActive(false);
        D_CameraShaker& shaker = camera.AddComponent<D_CameraShaker>();
        shaker.targetCamera = &camera.GetTransform();
        if (configure) configure(shaker);
        camera.SetActive(true);
        return shaker;
    }
    // Runs frames until the shake has ended, at most `limit` of them.
    void RunUntilRest(const D_CameraShaker& shaker, int limit = 600) {
        for (int i = 0; i < limit && shaker.IsShaking(); ++i) RunFrames(1);
    }
    // The camera's turn away from restEuler about each axis, in -180..180 degrees.
    static Vec3 Turn(const D_CameraShaker& shaker, Vec3 restEuler) {
        const Vec3 euler = shaker.targetCamera->LocalEulerAngles();
        Vec3 turn;
        for (int axis = 0; axis < 3; ++axis)
            turn[axis] = platform::WrapDegrees(euler[axis] - restEuler[axis] + 180) - 180;
        return turn;
    }
};

struct TraumaCase {
    std::string name;
    float startTrauma;
    std::function<void(D_CameraShaker&)> request;
    float expected;
};
void PrintTo(const TraumaCase& c, std::ostream* out) { *out << c.name; }

class CameraShakerTraumaTest : public CameraShakerTest, public testing::WithParamInterface<TraumaCase> {};

TEST_P(CameraShakerTraumaTest, RequestsRaiseTheTraumaWithinItsBounds) {
    const TraumaCase& c = GetParam();
    // No drain, so the trauma holds between the requests.
    D_CameraShaker& shaker = MakeShaker(REST, [](D_CameraShaker& s) { s.magnitudeReduction = 0; });
    shaker.SetShake(c.startTrauma);
    ASSERT_FLOAT_EQ(shaker.Trauma(), c.startTrauma);
    c.request(shaker);
    EXPECT_NEAR(shaker.Trauma(), c.expected, 1e-6f);
    RunFrames(2);  // past the next physics step
    EXPECT_EQ(shaker.IsShaking(), c.expected > 0) << "a shake ends at its first step at trauma 0";
}

INSTANTIATE_TEST_SUITE_P(
    Requests, CameraShakerTraumaTest,
    testing::Values(
        TraumaCase{"AddShakeTwiceStopsAtOne", 0,
                   [](D_CameraShaker& s) {
                       s.AddShake(0.5f);
                       s.AddShake(0.5f);
                   },
                   1},
        TraumaCase{"NegativeAddShakeStopsAtZero", 0.1f, [](D_CameraShaker& s) { s.AddShake(-0.2f); }, 0},
        TraumaCase{"ClampShakeRisesByMagnitude", 0.2f, [](D_CameraShaker& s) { s.AddClampShake(0.3f, 0.6f); }, 0.5f},
        TraumaCase{"ClampShakeStopsAtMax", 0.5f, [](D_CameraShaker& s) { s.AddClampShake(0.3f, 0.6f); }, 0.6f},
        TraumaCase{"ClampShakeAboveMaxChangesNothing", 0.7f, [](D_CameraShaker& s) { s.AddClampShake(0.3f, 0.6f); },
                   0.7f},
        TraumaCase{"LimitedShakeBelowTheTraumaChangesNothing", 0.6f, [](D_CameraShaker& s) { s.AddLimitedShake(0.4f); },
                   0.6f},
        TraumaCase{"LimitedShakeRisesToMagnitude", 0.1f, [](D_CameraShaker& s) { s.AddLimitedShake(0.4f); }, 0.4f},
        TraumaCase{"SetShakeStartsOver", 0.8f, [](D_CameraShaker& s) { s.SetShake(0.3f); }, 0.3f},
        TraumaCase{"SetShakeStopsAtOne", 0.2f, [](D_CameraShaker& s) { s.SetShake(1.5f); }, 1},
        TraumaCase{"SetShakeBelowZeroEndsTheShake", 0.5f, [](D_CameraShaker& s) { s.SetShake(-1); }, 0}),
    [](const testing::TestParamInfo<TraumaCase>& info) { return info.param.name; });

TEST_F(CameraShakerTest, FullTraumaShakesForTwoSecondsThenTheCameraRestsExactly) {
    D_CameraShaker& shaker = MakeShaker(REST);
    const Quat rest = shaker.targetCamera->LocalRotation();
    shaker.SetShake(1);
    float largestTurn = 0;
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        const Vec3 turn = Turn(shaker, REST);
        largestTurn = std::max({largestTurn, std::abs(turn.x), std::abs(turn.y), std::abs(turn.z)});
    }
    EXPECT_GT(largestTurn, 1) << "it shook";
    // A request during the shake only changes the trauma; a second routine would drain it twice as fast.
    shaker.AddShake(0);
    RunUntilRest(shaker);
    EXPECT_FALSE(shaker.IsShaking());
    EXPECT_NEAR(time().time, 2.0, 0.1) << "drained at 0.5 a second";

    EXPECT_EQ(shaker.Trauma(), 0) << "left at 0, not below";
    const Quat end = shaker.targetCamera->LocalRotation();
    ExpectSameRotation(end, rest, "back at the rest rotation");
    RunFrames(300);
    ExpectExactly(shaker.targetCamera->LocalRotation(), end, "and stays there");
    EXPECT_EQ(shaker.Trauma(), 0);
}

TEST_F(CameraShakerTest, ACameraThatWasNeverShakenStaysExactlyAtRest) {
    D_CameraShaker& shaker = MakeShaker(REST);
    const Quat rest = shaker.targetCamera->LocalRotation();
    RunFrames(600);
    ExpectExactly(shaker.targetCamera->LocalRotation(), rest, "ten seconds at rest");
}

struct StrengthCase {
    std::string name;
    ShakeMethod method;
    ShakeReductionType reduction;
    float largestTurn;  // at trauma 0.5, with a largest angle of 15 degrees
    float leastPeak;    // what the largest turn seen over two seconds must reach at least
};
void PrintTo(const StrengthCase& c, std::ostream* out) { *out << c.name; }

class CameraShakerStrengthTest : public CameraShakerTest, public testing::WithParamInterface<StrengthCase> {};

TEST_P(CameraShakerStrengthTest, TheTurnIsTheLargestAngleTimesAPowerOfTheTrauma) {
    const StrengthCase& c = GetParam();
    // No turn about the forward axis, which the frames add to between the physics steps.
    D_CameraShaker& shaker = MakeShaker({0, 0, 0}, [&](D_CameraShaker& s) {
        s.magnitudeReduction = 0;
        s.maxShake = {15, 15, 0};
        s.shakeMethod = c.method;
        s.shakeReductionType = c.reduction;
        s.seed = 7;
    });
    shaker.SetShake(0.5f);
    float peak = 0;
    for (int frame = 0; frame < 120; ++frame) {
        RunFrames(1);
        const Vec3 turn = Turn(shaker, {0, 0, 0});
        EXPECT_LE(std::abs(turn.x), c.largestTurn + 1e-3f) << "frame " << frame;
        EXPECT_LE(std::abs(turn.y), c.largestTurn + 1e-3f) << "frame " << frame;
        EXPECT_NEAR(turn.z, 0, 1e-3f);
        peak = std::max({peak, std::abs(turn.x), std::abs(turn.y)});
    }
    EXPECT_GE(peak, c.leastPeak);
}

INSTANTIATE_TEST_SUITE_P(
    Strengths, CameraShakerStrengthTest,
    testing::Values(
        // Random directions cover -1..1, so over 100 steps the turn comes close to its bound.
        StrengthCase{"RandomLinear", ShakeMethod::Random, ShakeReductionType::Linear, 7.5f, 6.5f},
        StrengthCase{"RandomQuadratic", ShakeMethod::Random, ShakeReductionType::Quadratic, 3.75f, 3.25f},
        StrengthCase{"RandomCubic", ShakeMethod::Random, ShakeReductionType::Cubic, 1.875f, 1.6f},
        // Perlin noise seldom reaches its ends.
        StrengthCase{"NoiseQuadratic", ShakeMethod::Noise, ShakeReductionType::Quadratic, 3.75f, 1}),
    [](const testing::TestParamInfo<StrengthCase>& info) { return info.param.name; });

TEST_F(CameraShakerTest, EveryFrameOfAShakeAlsoTurnsTheCameraAboutItsForwardAxis) {
    D_CameraShaker& shaker = MakeShaker({0, 0, 0}, [](D_CameraShaker& s) {
        s.magnitudeReduction = 0;
        s.maxShake = {0, 0, 10};
        s.shakeMethod = ShakeMethod::Random;
    });
    shaker.SetShake(1);
    for (int frame = 0; frame < 60; ++frame) {
        const float before = Turn(shaker, {0, 0, 0}).z;
        RunFrames(1);  // one frame in six has no physics step: then only the frame's own turn moves it
        const Vec3 turn = Turn(shaker, {0, 0, 0});
        EXPECT_NE(turn.z, before) << "frame " << frame;
        EXPECT_NEAR(turn.x, 0, 1e-3f);
        EXPECT_NEAR(turn.y, 0, 1e-3f);
    }
}

TEST_F(CameraShakerTest, ShakeForHoldsTheTraumaThenDrainsAtTheRateFromCreation) {
    D_CameraShaker& shaker = MakeShaker(REST);
    shaker.magnitudeReduction = 0.25f;  // changed after creation: the restore ignores it
    shaker.ShakeFor(1, 2);
    RunFrames(114);  // 1.9 s
    EXPECT_EQ(shaker.Trauma(), 1) << "held";
    EXPECT_EQ(shaker.magnitudeReduction, 0);
    RunFrames(12);  // 2.1 s
    EXPECT_EQ(shaker.magnitudeReduction, 0.5f);
    EXPECT_LT(shaker.Trauma(), 1);
    EXPECT_GT(shaker.Trauma(), 0.9f);
    RunUntilRest(shaker);
    EXPECT_NEAR(time().time, 4.0, 0.1) << "two seconds held, two to drain";
}

TEST_F(CameraShakerTest, DeactivatingTheCameraEndsTheShakeAtRest) {
    D_CameraShaker& shaker = MakeShaker(REST);
    const Quat rest = shaker.targetCamera->LocalRotation();
    shaker.SetShake(1);
    RunFrames(10);
    GameObject& camera = shaker.GetGameObject();
    camera.SetActive(false);
    EXPECT_FALSE(shaker.IsShaking());
    EXPECT_EQ(shaker.Trauma(), 0);
    const Quat end = shaker.targetCamera->LocalRotation();
    ExpectSameRotation(end, rest, "put back when its routine stopped");

    camera.SetActive(true);
    RunFrames(60);
    ExpectExactly(shaker.targetCamera->LocalRotation(), end, "still at rest once active again");
    shaker.AddShake(0.5f);
    EXPECT_TRUE(shaker.IsShaking()) << "and it shakes again when asked";
}

TEST_F(CameraShakerTest, DeveloperCommandsShakeTheScenesCameraByTheTestAmounts) {
    D_CameraShaker& shaker = MakeShaker(REST, [](D_CameraShaker& s) {
        s.m_testShakeAmount = 0.3f;
        s.m_testShakeDuration = 0.5f;
    });
    ASSERT_TRUE(platform::DeveloperCommands::Run("ShakeForTest"));
    EXPECT_FLOAT_EQ(shaker.Trauma(), 0.3f);
    RunFrames(24);  // 0.4 s: held
    ASSERT_TRUE(platform::DeveloperCommands::Run("Shake"));
    EXPECT_FLOAT_EQ(shaker.Trauma(), 0.6f);
    RunFrames(12);  // 0.6 s
    EXPECT_EQ(shaker.magnitudeReduction, 0.5f) << "the hold is over";
}

TEST_F(CameraShakerTest, DataMustNameTheCamera) {
    D_CameraShaker& shaker = MakeShaker(REST);
    shaker.targetCamera = nullptr;
    platform::DataReport report;
    platform::DataIssues issues{report, "main.json", "/objects/1/components/1"};
    shaker.CheckData(issues);
    EXPECT_EQ(report.ToString(), "main.json: /objects/1/components/1/targetCamera: no camera given\n");
}

}  // namespace
