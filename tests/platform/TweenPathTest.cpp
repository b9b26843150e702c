/*
 * Checks curves by distance in two ways. The plain tests build a CatmullRomPath and ask it for
 * positions directly; the fixture test plays the same points as a path tween, records the mover's
 * local position at each update and measures that trail against a reference path. Both rest on the
 * same rule: equal distances, or equal frames under a linear ease, must give equal steps through
 * the points in order.
 */
#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/tween/CatmullRom.h"
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <vector>

using platform::CatmullRomPath;
using platform::Ease;
using platform::Transform;
using platform::Vec3;

namespace {

// Segments of very different lengths and a sharp turn: walking by curve parameter instead of by
// length would show at once.
const std::vector<Vec3> POINTS = {{4, 0, 0}, {4, 0, 1}, {0, 2, 1}, {0.5f, 2, 6}};

TEST(TweenPathTest, CurvePassesThroughEveryPointInOrder) {
    CatmullRomPath path;
    path.Build(Vec3{0}, POINTS, 10);
    // The start given to Build counts as point 0, so POINTS[i] is the path's point i + 1.
    ASSERT_EQ(path.Points().size(), POINTS.size() + 1);
    EXPECT_EQ(path.PointAtDistance(0), Vec3{0});
    float previous = 0;
    for (std::size_t i = 0; i < POINTS.size(); ++i) {
        const float at = path.DistanceAtPoint(i + 1);
        EXPECT_GT(at, previous) << "point " << i;
        EXPECT_EQ(path.PointAtDistance(at), POINTS[i]) << "point " << i;
        previous = at;
    }
    EXPECT_FLOAT_EQ(previous, path.Length());
}

TEST(TweenPathTest, EqualStepsOfDistanceAreEqualStepsAlongTheCurve) {
    CatmullRomPath path;
    path.Build(Vec3{0}, POINTS, 10);
    constexpr int STEPS = 300;
    const float step = path.Length() / STEPS;
    for (int i = 0; i < STEPS; ++i) {
        // The straight line between two samples cannot be longer than the curve between them and
        // falls short in bends, hence a tolerance of 3 percent.
        const float moved = glm::distance(path.PointAtDistance(step * i), path.PointAtDistance(step * (i + 1)));
        EXPECT_NEAR(moved, step, 0.03f * step) << "step " << i;
    }
}

TEST(TweenPathTest, PointsRepeatingTheOneBeforeAreDropped) {
    CatmullRomPath path;
    const std::vector<Vec3> points = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    path.Build(Vec3{0}, points, 10);
    // The start equals the first point and 1 comes twice, which leaves 0, 1 and 2 on a straight
    // line.
    EXPECT_EQ(path.Points().size(), 3u);
    EXPECT_NEAR(path.Length(), 2.0f, 1e-5f);
}

class TweenPathTweenTest : public EngineTest {};

TEST_F(TweenPathTweenTest, PathTweenMovesTheLocalPositionThroughEveryPointAtConstantSpeed) {
    Transform& parent = scene().CreateObject("parent").GetTransform();
    // With the parent 100 away, mixing up world and local positions would put the trail far off
    // the points.
    parent.SetPosition({100, 0, 0});
    Transform& mover = scene().CreateObject("mover", &parent).GetTransform();
    // The caller's list begins where the mover is, as the game's paths do.
    std::vector<Vec3> points = {Vec3{0}};
    points.insert(points.end(), POINTS.begin(), POINTS.end());

    std::vector<Vec3> trail;
    const auto tween = engine->Tweens().DoLocalPath(mover, points, 2, 10).SetEase(Ease::Linear).OnUpdate([&] {
        trail.push_back(mover.LocalPosition());
    });
    RunFrames(120);
    EXPECT_FALSE(tween.IsActive());
    ASSERT_EQ(trail.size(), 120u);
    EXPECT_EQ(mover.LocalPosition(), POINTS.back());

    CatmullRomPath reference;
    // Built without the leading zero of the tween's list: matching steps show that the repeated
    // start adds no length.
    reference.Build(Vec3{0}, POINTS, 10);
    const float step = reference.Length() / 120;
    Vec3 previous{0};
    for (std::size_t frame = 0; frame < trail.size(); ++frame) {
        EXPECT_NEAR(glm::distance(previous, trail[frame]), step, 0.03f * step) << "frame " << frame + 1;
        previous = trail[frame];
    }
    // Every point is passed within half a step, and in order.
    std::size_t lastNearest = 0;
    for (const Vec3& point : POINTS) {
        const auto nearest = std::min_element(trail.begin(), trail.end(), [&](Vec3 a, Vec3 b) {
            return glm::distance(a, point) < glm::distance(b, point);
        });
        // Samples lie one step apart, so the nearest is at most half a step along the curve from
        // the point.
        EXPECT_LT(glm::distance(*nearest, point), 0.5f * step * 1.03f);
        const auto index = static_cast<std::size_t>(nearest - trail.begin());
        EXPECT_GE(index, lastNearest);
        lastNearest = index;
    }
}

}  // namespace
