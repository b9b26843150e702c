/*
 * Flies a saucer with a held stick and compares the distance covered in a counted number of
 * physics steps with base speed times deflection, speed level and cargo factor. HeldStick raises
 * the input event during the physics step, the movement controller on the same object turns it
 * into motion, and the fixture reads the position before and after. Other tests raise cargo and
 * game-start events on the same bus, or push the body directly. Each test calls MakeSaucer first
 * and then runs a frame, so that the controller has started before anything is measured.
 */
#include "support/EngineTest.h"
#include "support/GameStats.h"

#include "core/events/EventController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "saucer/SaucerMovementController.h"

#include <cmath>
#include <ostream>

using D_Framework::Events::EventController;
using D_Framework::Events::GameSequenceStartedData;
using D_Framework::Events::GrabbedItemCountChangedData;
using D_Framework::Events::ObservedEventType;
using game::GameStatType;
using game::SaucerMovementController;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// Holds the stick at a fixed deflection: InputCommencing on every physics step, as the joystick
// raises it.
class HeldStick final : public platform::Component {
public:
    Vec2 input{0};

protected:
    void FixedUpdate() override {
        // A released stick raises no event at all, instead of one with a zero deflection.
        if (input != Vec2{0}) EventController::TriggerEvent(ObservedEventType::InputCommencing, input);
    }
};

constexpr float BASE_SPEED = 5;
constexpr float STEP = platform::Time::FIXED_DELTA_TIME;

class SaucerMovementTest : public EngineTest {
protected:
    // The Speed table: 1 at level 0, 1.3 at level 1.
    void MakeSaucer() {
        // Only the speed has a table, and its first step costs the 10 gold that the purchase test
        // spends.
        StatTables tables;
        tables.speed = {{1, 10}, {1.3f, -1}};
        stats = &AddGameStats(scene(), tables);

        GameObject& root = scene().CreateObject("Saucer");
        root.GetTransform().SetPosition({0, 3, 0});
        auto& body = root.AddComponent<platform::RigidBody>();
        // Without gravity the height changes only if the controller changes it, and with the
        // rotation frozen collisions cannot turn the saucer. Heading and height can therefore be
        // checked against exact values.
        body.useGravity = false;
        body.freezeRotation = true;
        root.AddComponent<platform::SphereCollider>();
        movement = &root.AddComponent<SaucerMovementController>();
        movement->movementSpeed = BASE_SPEED;
        stick = &root.AddComponent<HeldStick>();
        saucer = &root;
    }
    // Runs frames until `steps` more physics steps have run; the stick is held for all of them.
    void RunSteps(int steps) {
        // Counts physics steps and not frames, because a frame need not contain exactly one step
        // and the distance grows with the steps.
        const auto target = time().fixedStepCount + steps;
        while (time().fixedStepCount < target) RunFrames(1);
    }
    Vec3 Position() const { return saucer->GetTransform().Position(); }
    float Yaw() const { return saucer->GetTransform().EulerAngles().y; }
    // The distance flown during `steps` physics steps at full deflection.
    Vec3 Flown(int steps) {
        // The stick stays deflected after the call, so a second call goes on from a saucer already
        // in flight.
        stick->input = {0, 1};
        const Vec3 before = Position();
        RunSteps(steps);
        return Position() - before;
    }

    game::GameStatsController* stats = nullptr;
    SaucerMovementController* movement = nullptr;
    HeldStick* stick = nullptr;
    GameObject* saucer = nullptr;
};

// The yaw runs clockwise from world z: stick up is 0, right is 90. Stick x becomes world x and
// stick y becomes world z, with the length kept, so half a deflection gives half the speed.
struct HeadingCase {
    const char* name;
    Vec2 input;
    float yaw;
    Vec3 direction;  // of the movement, times the deflection
};
// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes.
void PrintTo(const HeadingCase& c, std::ostream* out) { *out << c.name; }

class SaucerHeadingTest : public SaucerMovementTest, public testing::WithParamInterface<HeadingCase> {};

TEST_P(SaucerHeadingTest, FacesTheInputAndMovesForward) {
    const HeadingCase& c = GetParam();
    MakeSaucer();
    RunFrames(1);  // start-up
    stick->input = c.input;
    const Vec3 before = Position();
    constexpr int STEPS = 10;
    RunSteps(STEPS);

    // Brings the difference into the range around 0, so that 359.9999 counts as close to 0:
    // 359.9999 + 540 leaves 179.9999 after the division by 360, and taking off 180 gives -0.0001.
    // The 540 also keeps the sum positive, since fmod keeps the sign of its first argument.
    EXPECT_NEAR(std::fmod(Yaw() - c.yaw + 540.0f, 360.0f) - 180.0f, 0, 1e-3f);
    const Vec3 expected = c.direction * (BASE_SPEED * STEPS * STEP);
    const Vec3 moved = Position() - before;
    EXPECT_NEAR(moved.x, expected.x, 1e-3f);
    EXPECT_NEAR(moved.y, 0, 1e-4f);
    EXPECT_NEAR(moved.z, expected.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaucerHeadingTest,
                         testing::Values(HeadingCase{"Up", {0, 1}, 0, {0, 0, 1}},
                                         HeadingCase{"HalfRight", {0.5f, 0}, 90, {0.5f, 0, 0}},
                                         HeadingCase{"Down", {0, -1}, 180, {0, 0, -1}},
                                         HeadingCase{"Left", {-1, 0}, 270, {-1, 0, 0}},
                                         HeadingCase{"UpAndRight", {0.6f, 0.8f}, 36.869898f, {0.6f, 0, 0.8f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The factor applies once the count reaches the maximum: 4 of 4, 5 of 4 and 0 of 0 do, 3 of 4 does
// not.
struct CargoCase {
    const char* name;
    int count;
    int maxCount;
    float factor;
};
void PrintTo(const CargoCase& c, std::ostream* out) { *out << c.name; }

class SaucerCargoSpeedTest : public SaucerMovementTest, public testing::WithParamInterface<CargoCase> {};

TEST_P(SaucerCargoSpeedTest, AFullCargoSpeedsTheSaucerUp) {
    const CargoCase& c = GetParam();
    MakeSaucer();
    movement->fullSpeedUpFactor = 1.5f;
    RunFrames(1);
    // The event alone decides; no beam or real cargo is present.
    EventController::TriggerEvent(ObservedEventType::GrabbedItemCountChanged,
                                  GrabbedItemCountChangedData{c.count, c.maxCount});
    EXPECT_NEAR(glm::length(Flown(10)), BASE_SPEED * c.factor * 10 * STEP, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaucerCargoSpeedTest,
                         testing::Values(CargoCase{"Full", 4, 4, 1.5f}, CargoCase{"OneFree", 3, 4, 1},
                                         CargoCase{"NoCapacityCountsAsFull", 0, 0, 1.5f},
                                         CargoCase{"Overfull", 5, 4, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaucerMovementTest, ASpeedPurchaseCountsFromTheNextStep) {
    MakeSaucer();
    RunFrames(1);
    EXPECT_NEAR(glm::length(Flown(5)), BASE_SPEED * 5 * STEP, 1e-3f);
    ASSERT_TRUE(stats->TryChangeGoldCount(10));
    ASSERT_TRUE(stats->TryBuyStatUpgrade(GameStatType::Speed, 10));
    // The stick was never released, so the purchase takes effect in mid-flight: 5 * 1.3 = 6.5
    // units a second.
    EXPECT_NEAR(glm::length(Flown(5)), BASE_SPEED * 1.3f * 5 * STEP, 1e-3f);
}

TEST_F(SaucerMovementTest, TheStoredSpeedLevelCountsFromTheFirstStep) {
    // No other subscriber asks for a reload after the saucer subscribed: it must ask itself.
    engine->Preferences().SetInt(game::GameStatsController::SPEED_PREFS_KEY, 1);
    MakeSaucer();
    RunFrames(1);
    EXPECT_NEAR(glm::length(Flown(5)), BASE_SPEED * 1.3f * 5 * STEP, 1e-3f);
}

TEST_F(SaucerMovementTest, AVelocityLeftByAPushIsGoneByTheNextFrame) {
    MakeSaucer();
    RunFrames(1);
    auto* body = saucer->GetComponent<platform::RigidBody>();
    body->SetVelocity({3, 0, 1});
    RunFrames(1);
    EXPECT_EQ(body->Velocity(), Vec3(0));
    // Taken only after the frame that stops the body, since the push may still have moved it
    // during that frame.
    const Vec3 settled = Position();
    RunFrames(30);
    EXPECT_EQ(Position(), settled);
}

TEST_F(SaucerMovementTest, TheGameStartPutsTheSaucerOnTheStartMarker) {
    MakeSaucer();
    RunFrames(1);
    // Only the first position belongs to the saucer. No frame runs before the check, so the saucer
    // is moved within the event call.
    EventController::TriggerEvent(ObservedEventType::GameSequenceStarted,
                                  GameSequenceStartedData{{4, 3, -6}, {0, 14, -10}});
    EXPECT_EQ(Position(), Vec3(4, 3, -6));
}

TEST_F(SaucerMovementTest, ADisabledControllerNoLongerFlies) {
    MakeSaucer();
    RunFrames(1);
    // The stick is a component of its own and goes on raising input, so the zero distance comes
    // from the controller no longer acting on it.
    movement->SetEnabled(false);
    EXPECT_EQ(glm::length(Flown(5)), 0);
}

}  // namespace
