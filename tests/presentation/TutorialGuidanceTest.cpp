// The pointing hand's tap routine and launches, and the pulse of a canvas element.
#include "CanvasStage.h"

#include "platform/core/Transform.h"
#include "presentation/CursorHandController.h"
#include "presentation/ScaleShifter.h"

#include <gtest/gtest.h>

using game::CursorHandController;
using platform::Vec3;

namespace {

// The two poses are 30 degrees apart across zero. Turning by the plain difference from 10 to 340
// would sweep 330 degrees the other way.
constexpr Vec3 START_POSE{0, 0, 10};
constexpr Vec3 END_POSE{0, 0, 340};  // -20: the wiggle turns the short way

class CursorHandTest : public CanvasStage {
protected:
    CursorHandTest() {
        hand = &MakeElement<CursorHandController>([](CursorHandController& c) {
            c.rotationTransitionData = {START_POSE, END_POSE, 0.4f};
        });
        // The hand begins at scale 0, so a launch has to bring it up.
        hand->GetTransform().SetLocalScale(Vec3{0});
    }
    bool Shown() const { return hand->IsHandShown(); }
    // Frames until the hand hides, up to a limit.
    int FramesUntilHidden(int limit) {
        // Counts the frame in which the hand disappears as well, and gives -1 when the limit runs
        // out, which matches no expected count.
        for (int frames = 1; frames <= limit; ++frames) {
            RunFrames(1);
            if (!Shown()) return frames;
        }
        return -1;
    }
    float RollDegrees() const { return hand->GetTransform().EulerAngles().z; }

    CursorHandController* hand = nullptr;
};

TEST_F(CursorHandTest, ATapRoutineOfTwoSecondsTapsInStepsOf035AndHidesAfter21InTheStartPose) {
    hand->LaunchStartTutorialSequence(2);
    EXPECT_TRUE(Shown()) << "at once";
    RunFrames(21);  // 0.35 s: the first press is done
    EXPECT_NEAR(RollDegrees(), START_POSE.z, 0.5f);
    RunFrames(21);  // and the release
    EXPECT_NEAR(RollDegrees(), END_POSE.z, 0.5f);

    // The requested 2 s are rounded up to whole steps: 6 x 0.35 s = 2.1 s, or 126 frames. 42 of
    // them have already run, so 84 remain.
    EXPECT_EQ(FramesUntilHidden(200), 126 - 42) << "six steps of 0.35 s: 2.1 s";
    EXPECT_NEAR(RollDegrees(), START_POSE.z, 1e-3f) << "left in the start pose";
}

TEST_F(CursorHandTest, TheUpgradeLaunchPlaysOnceUntilItsFlagIsReset) {
    hand->LaunchUpgradeTutorialSequence(1);
    RunFrames(30);
    hand->LaunchUpgradeTutorialSequence(1);  // a second routine would keep it up past 1.05 s
    EXPECT_TRUE(hand->UpgradeTapRoutinePlayed());
    // A wait of 0.175 s is 10.5 frames and can only end on a frame, the 11th. Six waits thus take
    // 66 frames and not the 63 of 1.05 s, and 30 of those have passed.
    EXPECT_EQ(FramesUntilHidden(200), 66 - 30) << "six waits of 0.175 s, 11 frames each";

    // The flag outlives the routine: even after the hand has gone, another launch does nothing
    // until the reset.
    hand->LaunchUpgradeTutorialSequence(1);
    RunFrames(1);
    EXPECT_FALSE(Shown());

    hand->ResetUpgradeRoutineFlag();
    hand->LaunchUpgradeTutorialSequence(1);
    EXPECT_TRUE(Shown()) << "another routine after the reset";

    ASSERT_EQ(FramesUntilHidden(200), 66);
    hand->LaunchStartTutorialSequence(1);
    ASSERT_EQ(FramesUntilHidden(200), 66);
    hand->LaunchStartTutorialSequence(1);
    EXPECT_TRUE(Shown()) << "the start launch plays every time";
}

TEST_F(CursorHandTest, ItIsPlacedInTheEndPoseAndReturnsInTheStartPose) {
    // Only x and y reach the anchored position. Placing also turns the hand to the end pose, and
    // the reset undoes both.
    hand->SetTutorialHandPosition({120, 330, 0});
    EXPECT_EQ(hand->GetComponent<platform::RectTransform>()->AnchoredPosition(), (platform::Vec2{120, 330}));
    EXPECT_NEAR(RollDegrees(), END_POSE.z, 1e-3f);
    hand->ResetTutorialHandPosition();
    EXPECT_EQ(hand->GetComponent<platform::RectTransform>()->AnchoredPosition(), (platform::Vec2{0, 0}));
    EXPECT_NEAR(RollDegrees(), START_POSE.z, 1e-3f);
}

using ScaleShifterTest = CanvasStage;

TEST_F(ScaleShifterTest, PulsesBetweenItsTwoScalesWithoutEnd) {
    auto& shifter = MakeElement<game::ScaleShifter>([](game::ScaleShifter& c) {
        c.transitionData = {Vec3{1}, Vec3{1.2f}, 0.5f};
    });
    const platform::Transform& transform = shifter.GetTransform();
    // Half a cycle is 0.5 s, or 30 frames. Going round three times shows that the pulse repeats
    // and does not drift or stop after one return.
    for (int cycle = 0; cycle < 3; ++cycle) {
        RunFrames(30);
        EXPECT_NEAR(transform.LocalScale().x, 1.2f, 1e-4f) << cycle;
        RunFrames(30);
        EXPECT_NEAR(transform.LocalScale().x, 1, 1e-4f) << cycle;
    }
}

}  // namespace
