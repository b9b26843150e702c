/*
 * Checks how progress bars fill, hide and follow, by running the engine a known number of frames
 * and comparing the fill with the formula. Setting a target only gives the bar an aim, and the
 * frames that follow move the fill. Scale and alpha toggles work apart from that, as tweens on the
 * fill and the outline, and a duration of 0 applies them within the call. The second half adds a
 * world target, which the grab bar needs before it moves or fills at all.
 */
#include "CanvasStage.h"

#include "platform/tween/Ease.h"
#include "presentation/GrabProgressBar.h"
#include "presentation/LevelProgressBar.h"

#include <cmath>
#include <string>

using game::GrabProgressBar;
using game::LevelProgressBar;
using platform::Image;
using platform::Vec2;
using platform::Vec3;

namespace {

// The level bar stands for every bar that fills by the common per-frame step.
class ProgressBarTest : public CanvasStage {
protected:
    // The order of these members matters: the two images are bound through the bar, so the bar has
    // to be initialised before them.
    LevelProgressBar& bar = MakeBar<LevelProgressBar>();
    Image& fill = *bar.fillImage;
    Image& body = *bar.outlineImage;

    float FillScale() const { return fill.GetTransform().LocalScale().x; }
    float BodyScale() const { return body.GetTransform().LocalScale().x; }
};

TEST_F(ProgressBarTest, TheFillEasesTowardTheTargetByTheFrameTimesTheSpeed) {
    // The fill starts at 0, and the bar runs at its default speed, under which a frame closes 1/60
    // of the remaining gap.
    bar.SetTargetProgress(1);
    RunFrames(60);
    // Each frame closes 1/60 of the gap: 1 - (59/60)^60 after a second, close to 1 - 1/e.
    EXPECT_NEAR(fill.FillAmount(), 1 - std::pow(59.0f / 60, 60.0f), 1e-4f);
    EXPECT_NEAR(fill.FillAmount(), 0.63f, 0.01f);

    bar.SetTargetProgress(0.25f);
    // The gap is about 0.385 at this point, and (59/60)^600 leaves roughly 0.00002 of it, well
    // inside the tolerance.
    RunFrames(600);
    EXPECT_NEAR(fill.FillAmount(), 0.25f, 1e-4f) << "down as well as up";
}

TEST_F(ProgressBarTest, AFrameThatCoversTheWholeWayOrNoEasingJumpsToTheTarget) {
    struct Case {
        float fillSpeed;
        bool useLerp;
        float frameTime;
        float expected;  // after one frame from 0 toward 0.8
    };
    // The share of the gap closed in a frame is speed times frame time, held at 1 at most. At
    // speed 1 and 1/3 s the fill gets a third of the way to 0.8, about 0.267. With easing off the
    // speed does not matter, and at speed 0 with easing on the fill stays put.
    const Case cases[] = {
        {3, true, 1.0f / 3, 0.8f},     // speed times frame time is 1
        {120, true, 1.0f / 60, 0.8f},  // and above 1: no overshoot
        {1, true, 1.0f / 3, 0.8f / 3}, {1, false, 1.0f / 60, 0.8f}, {0, true, 1.0f / 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.fillSpeed << ", lerp " << c.useLerp << ", frame "
                                        << c.frameTime);
        // The bar is shared by the cases, so the fill goes back to 0 for each expected value to
        // hold.
        fill.SetFillAmount(0);
        bar.fillSpeed = c.fillSpeed;
        bar.useLerp = c.useLerp;
        bar.SetTargetProgress(0.8f);
        // RunFrame takes the frame time of the case, where RunFrames would step by 1/60 s.
        engine->RunFrame(c.frameTime);
        EXPECT_FLOAT_EQ(fill.FillAmount(), c.expected);
    }
}

TEST_F(ProgressBarTest, AnInvertedBarAimsAtWhatIsLeft) {
    bar.invertProgress = true;
    bar.useLerp = false;
    // The target handed in is the progress done, and the inverted bar fills to 1 - 0.3 = 0.7.
    bar.SetTargetProgress(0.3f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.7f);
}

TEST_F(ProgressBarTest, AToggleOfNoDurationActsAtOnceAndLeavesNoTween) {
    bar.ToggleProgressBarScale(false, 1);
    bar.ToggleProgressBarAlpha(false, 1);
    RunFrames(10);
    // A sequence counts as active along with its children: 2 sequences plus 2 x 2 tweens make 6.
    ASSERT_EQ(tweens().ActiveCount(), 6u) << "two sequences of two tweens each";

    bar.ToggleProgressBarScale(false, 0);
    // Alpha is sent the opposite way to the running fade. Were the old tween still alive, the
    // alpha would sink again during the frames below.
    bar.ToggleProgressBarAlpha(true, 0);
    EXPECT_EQ(tweens().ActiveCount(), 0u) << "the running toggles are gone too";
    EXPECT_EQ(FillScale(), 0);
    EXPECT_EQ(BodyScale(), 0);
    EXPECT_EQ(fill.Color().a, 1);
    EXPECT_EQ(body.Color().a, 1);
    // The first toggles had 50 of their 60 frames left, so 60 more would show any that survived.
    RunFrames(60);
    EXPECT_EQ(FillScale(), 0) << "nothing left to move them";
    EXPECT_EQ(body.Color().a, 1);
}

TEST_F(ProgressBarTest, AToggleOverARunningOneStartsFromWhereItStands) {
    const platform::ColorRGBA tint{0.2f, 0.4f, 0.6f, 1};
    fill.SetColor(tint);
    bar.ToggleProgressBarScale(false, 1);
    bar.ToggleProgressBarAlpha(false, 1);
    RunFrames(30);  // half way: the default ease has gone 3/4 of the way
    ASSERT_NEAR(FillScale(), 0.25f, 1e-4f);
    ASSERT_NEAR(fill.Color().a, 0.25f, 1e-4f);

    // The new toggle takes 0.5 s, so 15 frames are half of it. It covers the remaining 0.75 from
    // where the old one stood at 0.25: with 3/4 of the ease done, that is 0.25 + 0.75 x 0.75 =
    // 0.8125.
    bar.ToggleProgressBarScale(true, 0.5f);
    bar.ToggleProgressBarAlpha(true, 0.5f);
    RunFrames(15);
    const float expected = 0.25f + 0.75f * platform::EvaluateEase(platform::DEFAULT_EASE, 0.5f);
    for (const auto& [what, value] : {std::pair{"fill scale", FillScale()}, std::pair{"body scale", BodyScale()},
                                      std::pair{"fill alpha", fill.Color().a}, std::pair{"body alpha", body.Color().a}})
        EXPECT_NEAR(value, expected, 1e-4f) << what;
    EXPECT_FLOAT_EQ(fill.Color().r, tint.r) << "the colour itself is kept";
    EXPECT_FLOAT_EQ(fill.Color().b, tint.b);

    RunFrames(15);
    // Scale and alpha land exactly on 1, hence the comparison without a tolerance.
    EXPECT_EQ(FillScale(), 1);
    EXPECT_EQ(body.Color().a, 1);
    EXPECT_EQ(tweens().ActiveCount(), 0u) << "the first toggles did not come back";
}

TEST_F(ProgressBarTest, TheFillColourAndTheResetTouchTheFillOnly) {
    bar.SetFillColour({1, 0, 0, 0.5f});
    EXPECT_EQ(fill.Color(), (platform::ColorRGBA{1, 0, 0, 0.5f}));
    EXPECT_EQ(body.Color(), platform::ColorRGBA{});
    bar.ResetImageFill();
    EXPECT_EQ(fill.FillAmount(), 1);
}

class GrabBarTest : public CanvasStage {
protected:
    // The target progress is set to 0 while the bar is being made, so it has nothing to fill
    // toward until a test asks. The two references below depend on this member being initialised
    // first.
    GrabProgressBar& bar = MakeBar<GrabProgressBar>([](GrabProgressBar& b) { b.targetProgress = 0; });
    platform::RectTransform& rect = *bar.GetComponent<platform::RectTransform>();
    Image& fill = *bar.fillImage;
};

TEST_F(GrabBarTest, WithoutATargetItNeitherMovesNorFills) {
    // A position away from the origin shows that the bar is left alone, and not merely reset to
    // zero.
    rect.SetAnchoredPosition({30, 40});
    bar.SetTargetProgress(0.5f);
    RunFrames(10);
    EXPECT_EQ(fill.FillAmount(), 0);
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(30, 40));

    platform::Transform& animal = MakeTarget({0, 5, 10});
    bar.SetFollowTarget(&animal);
    RunFrames(1);
    EXPECT_GT(fill.FillAmount(), 0);
    // Destruction takes effect at the end of the frame, so the bar may still follow and fill
    // during the next one. The values to compare with are therefore read after that frame.
    scene().Destroy(animal.GetGameObject());
    RunFrames(1);  // gone at the end of this frame
    const float filled = fill.FillAmount();
    const Vec2 placed = rect.AnchoredPosition();
    RunFrames(10);
    EXPECT_EQ(fill.FillAmount(), filled) << "a destroyed target counts as none";
    EXPECT_EQ(rect.AnchoredPosition(), placed);
}

TEST_F(GrabBarTest, StaysOnItsTargetAtItsOffsetEveryFrame) {
    platform::Transform& animal = MakeTarget({0, 5, 10});  // at (0, 480)
    bar.SetFollowTarget(&animal);
    bar.SetWorldPositionOffset({0, 60});
    RunFrames(1);
    // The target projects to (0, 480), and the offset of (0, 60) is added in canvas units, giving
    // 540. After the move to the right edge x is 540 as well, while y stays the same.
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(0, 540));
    animal.SetPosition({5.625f, 5, 10});
    RunFrames(1);
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(540, 540)) << "no trailing: it sticks";
}

TEST_F(GrabBarTest, HidesItselfAtOnceWhenItsFillPassesTheThreshold) {
    bar.SetFollowTarget(&MakeTarget({0, 0, 10}));
    bar.useLerp = false;
    struct Case {
        float target;
        bool shown;
    };
    // The hiding threshold lies between 0.99 and 0.995: the first still shows, the second hides.
    // Going on to 0.5 checks that a bar which hid itself can be shown again.
    for (const Case& c : {Case{0.99f, true}, Case{0.995f, false}, Case{0.5f, true}, Case{1, false}}) {
        SCOPED_TRACE(c.target);
        // A hidden bar does not come back by having its target lowered here, so each case shows it
        // first.
        bar.ToggleProgressBarScale(true, 0);
        bar.SetTargetProgress(c.target);
        RunFrames(1);
        const float scale = c.shown ? 1.0f : 0.0f;
        EXPECT_EQ(fill.GetTransform().LocalScale(), Vec3(scale));
        EXPECT_EQ(bar.outlineImage->GetTransform().LocalScale(), Vec3(scale));
    }

    // Easing up toward a full grab, it is gone before the fill gets there.
    bar.useLerp = true;
    // At speed 10 a frame closes 1/6 of the gap, so the fill passes 0.99 after some 26 frames. The
    // limit of 100 in the loop only stops a bar that never hides from hanging the test.
    bar.fillSpeed = 10;
    fill.SetFillAmount(0);
    bar.ToggleProgressBarScale(true, 0);
    bar.SetTargetProgress(1);
    int frames = 0;
    while (fill.GetTransform().LocalScale().x > 0 && frames < 100) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_GT(fill.FillAmount(), GrabProgressBar::HIDE_ABOVE_FILL);
    EXPECT_LT(fill.FillAmount(), 1);
    EXPECT_EQ(tweens().ActiveCount(), 0u);
}

}  // namespace
