/*
 * Runs single tweens for exact numbers of frames and checks the value in the middle, on the last
 * frame before the end and at the end. Tables of cases cover the kinds of value, rotations and
 * jumps with one loop each; separate tests cover re-aiming, delay, loops and killing. Tweens work
 * on local variables through captured references, so a test must play a tween to its end or kill
 * it while those variables still exist. Most checks set a linear ease, which makes the expected
 * values plain fractions of the time.
 */
#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

#include <cmath>
#include <functional>
#include <string>

using platform::ColorRGBA;
using platform::Ease;
using platform::Transform;
using platform::TweenHandle;
using platform::TweenManager;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

namespace {

// Frame counts in the tests stand for time by this rate: 30 frames are half a second.
constexpr int FRAMES_PER_SECOND = 60;

void ExpectNear(Vec4 actual, Vec4 expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}
// Pads both sides with the same 0, so the fourth component always agrees.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    ExpectNear(Vec4{actual, 0}, Vec4{expected, 0}, tolerance);
}

class TweenTest : public EngineTest {
protected:
    TweenManager& tweens() { return engine->Tweens(); }
    Transform& Make(const char* name, Vec3 localPosition = Vec3{0}, Transform* parent = nullptr) {
        Transform& transform = scene().CreateObject(name, parent).GetTransform();
        // Set as a local position, so under a parent the world position differs by the parent's
        // placement and scale.
        transform.SetLocalPosition(localPosition);
        return transform;
    }
    int Frame() { return static_cast<int>(time().frameCount); }
};

// What the value tweens animate: a mover under a moved and scaled parent, so that world and
// local values differ, and plain values behind getters and setters.
struct Subject {
    // Assigned by the test before a tween starts, since a new object is made for each case.
    Transform* mover = nullptr;
    float number = 1;
    Vec2 pair{1, 1};
    Vec3 triple{1, 1, 1};
    ColorRGBA colour{0.2f, 0.4f, 0.6f, 1.0f};
};

// Describes one kind of tween by how to start it and how to read its value. Values with fewer than
// four components are padded with zeros by `read`, so one comparison serves all the kinds.
struct ValueCase {
    std::string name;
    std::function<TweenHandle(TweenManager&, Subject&)> start;  // a one-second tween
    std::function<Vec4(const Subject&)> read;
    Vec4 middle;
    Vec4 end;
    bool exactEnd;  // a world value passes through the parent's matrix and may round
};

TEST_F(TweenTest, EachKindOfValueTweenPassesItsMiddleAndEndsOnItsEndValue) {
    // Each middle is the mean of start and end, as the ease is linear: the world move goes from x
    // = 12 to 20 and passes 16, the third component of the vector goes from 1 to -1 and passes 0.
    const ValueCase cases[] = {
        {"world move",
         [](TweenManager& m, Subject& s) {
             return m.DoMove(*s.mover, {20, 4, 6}, 1);
         },
         [](const Subject& s) {
             return Vec4{s.mover->Position(), 0};
         },
         {16, 4, 6, 0},
         {20, 4, 6, 0},
         false},
        {"local move",
         [](TweenManager& m, Subject& s) {
             return m.DoLocalMove(*s.mover, {3, 2, 3}, 1);
         },
         [](const Subject& s) {
             return Vec4{s.mover->LocalPosition(), 0};
         },
         {2, 2, 3, 0},
         {3, 2, 3, 0},
         true},
        {"scale",
         [](TweenManager& m, Subject& s) { return m.DoScale(*s.mover, 3.0f, 1); },
         [](const Subject& s) {
             return Vec4{s.mover->LocalScale(), 0};
         },
         {2, 2, 2, 0},
         {3, 3, 3, 0},
         true},
        {"float",
         [](TweenManager& m, Subject& s) {
             return m.DoFloat([&s] { return s.number; }, [&s](float v) { s.number = v; }, 3, 1);
         },
         [](const Subject& s) {
             return Vec4{s.number, 0, 0, 0};
         },
         {2, 0, 0, 0},
         {3, 0, 0, 0},
         true},
        {"vector 2",
         [](TweenManager& m, Subject& s) {
             return m.DoVec2([&s] { return s.pair; }, [&s](Vec2 v) { s.pair = v; }, {3, 5}, 1);
         },
         [](const Subject& s) {
             return Vec4{s.pair, 0, 0};
         },
         {2, 3, 0, 0},
         {3, 5, 0, 0},
         true},
        {"vector 3",
         [](TweenManager& m, Subject& s) {
             return m.DoVec3([&s] { return s.triple; }, [&s](Vec3 v) { s.triple = v; }, {3, 5, -1}, 1);
         },
         [](const Subject& s) {
             return Vec4{s.triple, 0};
         },
         {2, 3, 0, 0},
         {3, 5, -1, 0},
         true},
        {"alpha, keeping the colour",
         [](TweenManager& m, Subject& s) {
             return m.DoFade([&s] { return s.colour; }, [&s](ColorRGBA c) { s.colour = c; }, 0, 1);
         },
         [](const Subject& s) {
             return Vec4{s.colour.r, s.colour.g, s.colour.b, s.colour.a};
         },
         {0.2f, 0.4f, 0.6f, 0.5f},
         {0.2f, 0.4f, 0.6f, 0.0f},
         true},
    };
    // World is 10 + 2 * local along x and 2 * local along y and z, which takes the mover's (1, 2,
    // 3) to (12, 4, 6).
    Transform& parent = Make("parent", {10, 0, 0});
    parent.SetLocalScale(Vec3{2});
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh subject for each case: the getters and setters hold references to it, and the
        // tween has finished before it goes out of scope.
        Subject subject;
        subject.mover = &Make("mover", {1, 2, 3}, &parent);  // world (12, 4, 6)
        const TweenHandle tween = c.start(tweens(), subject).SetEase(Ease::Linear);
        RunFrames(FRAMES_PER_SECOND / 2);
        ExpectNear(c.read(subject), c.middle);
        // Stops on frame 59 of 60, so a tween that ends a frame early fails the check below.
        RunFrames(FRAMES_PER_SECOND / 2 - 1);
        EXPECT_TRUE(tween.IsActive());
        RunFrames(1);
        EXPECT_FALSE(tween.IsActive());
        if (c.exactEnd)
            EXPECT_EQ(c.read(subject), c.end);
        else
            ExpectNear(c.read(subject), c.end, 1e-5f);
    }
}

struct RotationCase {
    std::string name;
    std::function<TweenHandle(TweenManager&, Transform&)> start;  // from yaw 10 to yaw 350, one second
};

// The cases differ in the form of the end value and in world or local space. The turner has no
// parent, so its local and world rotations are the same and one set of checks fits all of them.
TEST_F(TweenTest, RotationsTurnTheShortestWay) {
    const RotationCase cases[] = {
        {"euler end",
         [](TweenManager& m, Transform& t) {
             return m.DoRotate(t, Vec3{0, 350, 0}, 1);
         }},
        {"quaternion end",
         [](TweenManager& m, Transform& t) {
             return m.DoRotate(t, platform::QuatFromEuler({0, 350, 0}), 1);
         }},
        {"local, euler end",
         [](TweenManager& m, Transform& t) {
             return m.DoLocalRotate(t, Vec3{0, 350, 0}, 1);
         }},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& turner = Make("turner");
        // From 10 up to 350 would be 340 degrees; down through 0 it is 20. The long way round
        // would stand at 95 after a quarter of the time.
        turner.SetEulerAngles({0, 10, 0});
        c.start(tweens(), turner).SetEase(Ease::Linear);
        RunFrames(FRAMES_PER_SECOND / 4);
        // 20 degrees the short way round: a quarter of the time is 5 degrees on, through 0.
        EXPECT_NEAR(turner.EulerAngles().y, 5.0f, 1e-2f);
        RunFrames(FRAMES_PER_SECOND / 4);
        // Yaw 0 is compared as a direction, because an angle a hair below 0 could just as well
        // read as nearly 360.
        ExpectNear(turner.Forward(), {0, 0, 1});
        RunFrames(FRAMES_PER_SECOND / 2);
        EXPECT_NEAR(turner.EulerAngles().y, 350.0f, 1e-3f);
    }
}

struct JumpCase {
    std::string name;
    Vec3 start;
    Vec3 end;
    float height;
    int jumps;
    std::vector<std::pair<int, float>> heights;  // frame, height of the mover above the line
};

// Checks a jump at chosen frames against the straight line from start to end, and its highest
// point over all updates. Peaks fall on whole frames, 30 for one jump and 15 and 45 for two, so
// the highest sample reaches the full height.
TEST_F(TweenTest, JumpsPeakAtTheirHeightAboveTheLineAndLandBetweenHops) {
    // A hop follows the parabola 4 * h * t * (1 - t): with h = 1.5 and t = 0.25 that is 1.125. Two
    // jumps split the second in halves, so frame 30 is a landing with height 0.
    const JumpCase cases[] = {
        {"one jump, uphill", {0, 0, 0}, {4, 2, 0}, 1.5f, 1, {{15, 1.125f}, {30, 1.5f}, {45, 1.125f}}},
        {"two jumps", {0, 1, 0}, {4, 1, 4}, 2.0f, 2, {{15, 2.0f}, {30, 0.0f}, {45, 2.0f}}},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& jumper = Make("jumper", c.start);
        float highest = -1e9f;
        tweens().DoJump(jumper, c.end, c.height, c.jumps, 1).SetEase(Ease::Linear).OnUpdate([&] {
            // Progress along the line is read back from x, which works because each case starts at
            // x = 0 and ends at another x.
            const float line = glm::mix(c.start.y, c.end.y, jumper.Position().x / c.end.x);
            highest = std::max(highest, jumper.Position().y - line);
        });
        int frame = 0;
        for (const auto& [at, height] : c.heights) {
            // The frames in the table count from the start of the jump, so only the difference to
            // the last one is run.
            RunFrames(at - frame);
            frame = at;
            const Vec3 onLine = glm::mix(c.start, c.end, static_cast<float>(at) / FRAMES_PER_SECOND);
            ExpectNear(jumper.Position(), onLine + Vec3{0, height, 0}, 1e-3f);
        }
        RunFrames(FRAMES_PER_SECOND - frame);
        EXPECT_EQ(jumper.Position(), c.end);
        EXPECT_NEAR(highest, c.height, 1e-3f) << "never higher than the jump height";
    }
}

TEST_F(TweenTest, SnappedJumpKeepsToWholeUnitsAndStillLandsExactly) {
    Transform& jumper = Make("jumper");
    // 5.5 is not a whole number, so a landing that was still rounded would miss it.
    const Vec3 end{5.5f, 0, 3};
    int frames = 0;
    tweens().DoJump(jumper, end, 2, 1, 1, true).OnUpdate([&] {
        // Counts the update before looking at it: updates 1 to 59 must be whole in each component,
        // number 60 is exempt.
        if (++frames == FRAMES_PER_SECOND) return;  // the last change puts it on the end itself
        const Vec3 p = jumper.Position();
        EXPECT_EQ(p, glm::round(p)) << "frame " << frames;
    });
    RunFrames(FRAMES_PER_SECOND);
    EXPECT_EQ(frames, FRAMES_PER_SECOND);
    EXPECT_EQ(jumper.Position(), end);
}

// Changes the values of a running tween half way and checks that the handle, the ease and the
// completion callback all carry on.
TEST_F(TweenTest, ReAimingRestartsTheTimeWithTheNewValuesAndKeepsPlaying) {
    Transform& mover = Make("mover");
    int completions = 0;
    int completedIn = 0;
    const TweenHandle move = tweens().DoMove(mover, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
        completedIn = Frame();
    });
    RunFrames(30);
    ExpectNear(mover.Position(), {5, 0, 0});

    // The new start has nothing to do with where the mover stands at (5, 0, 0); it takes the given
    // start and not the current position.
    move.ChangeValues(Vec3{0, 5, 0}, Vec3{0, 5, 10});
    RunFrames(30);
    ExpectNear(mover.Position(), {0, 5, 5});
    // By now 60 frames have passed, the whole original duration, so a tween whose time had not
    // restarted would be over.
    EXPECT_TRUE(move.IsActive());
    RunFrames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedIn, 90) << "a full second after re-aiming";
    EXPECT_EQ(mover.Position(), (Vec3{0, 5, 10}));
}

TEST_F(TweenTest, DelayedTweenTakesItsStartValueWhenTheDelayIsOver) {
    float value = 0;
    // Keeps each value the setter receives, while `value` holds just the latest; the assignment
    // inside push_back does both.
    std::vector<float> set;
    int completedIn = 0;
    tweens()
        .DoFloat([&] { return value; }, [&](float v) { set.push_back(value = v); }, 1, 0.5f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnComplete([&] { completedIn = Frame(); });
    RunFrames(10);
    value = 4;  // someone else moves the value during the delay
    // Frame 29 is the last one before the delay of 0.5 s, or 30 frames, has passed.
    RunFrames(19);
    EXPECT_TRUE(set.empty()) << "nothing changes during the delay";
    RunFrames(16);  // 0.25 s into the tween
    EXPECT_NEAR(value, 2.5f, 1e-4f) << "from 4, where the value was when the delay ended";
    RunFrames(15);
    EXPECT_EQ(completedIn, 60);
    EXPECT_EQ(value, 1.0f);
}

// Three loops of 30 frames: the value falls back at each new loop, and completion is reported on
// frame 90 alone.
TEST_F(TweenTest, LoopsRestartFromTheStartAndCompleteOnceAfterTheLast) {
    float value = 0;
    int completions = 0;
    const TweenHandle tween = tweens()
                                  .DoFloat([&] { return value; }, [&](float v) { value = v; }, 1, 0.5f)
                                  .SetEase(Ease::Linear)
                                  .SetLoops(3)
                                  .OnComplete([&] { ++completions; });
    RunFrames(15);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    // The getter may already return the end value when a loop ends. A start read anew there would
    // be 1, the tween would run from 1 to 1, and the checks below would see no movement.
    RunFrames(16);  // one frame into the second loop
    EXPECT_NEAR(value, 1.0f / 30, 1e-4f) << "the second loop starts from the start value again";
    RunFrames(14);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    // Frame 89 of 90: the ends of the first two loops must have reported nothing.
    RunFrames(44);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tween.IsActive());
    RunFrames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(tween.IsActive());
}

// A loop count of -1 never runs out, so such a tween ends by Kill, which calls the kill callback
// and not the completion one.
TEST_F(TweenTest, EndlessLoopKeepsPlayingUntilKilled) {
    float value = 0;
    bool completed = false;
    bool killed = false;
    const TweenHandle tween = tweens()
                                  .DoFloat([&] { return value; }, [&](float v) { value = v; }, 1, 0.5f)
                                  .SetEase(Ease::Linear)
                                  .SetLoops(-1)
                                  .OnComplete([&] { completed = true; })
                                  .OnKill([&] { killed = true; });
    RunFrames(100 * 30 + 15);  // a hundred loops and a half
    EXPECT_TRUE(tween.IsActive());
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    tween.Kill();
    // No frame is run after Kill: the handle is inactive and the callback has run by the time the
    // call returns.
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed);
}

}  // namespace
