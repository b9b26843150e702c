/*
 * Checks how tweens end: by running out, by Kill from outside or from a callback, or by losing
 * their target. Traced attaches callbacks that append to the fixture's trace, so a test can assert
 * their order as well as their presence, and RunFrames advances the engine in steps of 1/60 s.
 * Tests that loop over cases clear trace for each one, since the cases share it. The last test
 * starts a tween and a routine wait together and compares the frames in which they end.
 */
#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/routine/Routine.h"
#include "platform/tween/TweenManager.h"

#include <functional>
#include <string>
#include <vector>

using platform::Ease;
using platform::Routine;
using platform::SequenceHandle;
using platform::Transform;
using platform::TweenHandle;
using platform::TweenManager;
using platform::Vec3;

namespace {

// Runs an action in its Update of one chosen frame (step 4 of the frame).
class FrameAction final : public platform::Component {
public:
    std::int64_t frame = -1;
    std::function<void()> action;

protected:
    void Update() override {
        if (GetTime().frameCount == frame && action) action();
    }
};

class TweenLifetimeTest : public EngineTest {
protected:
    TweenManager& tweens() { return engine->Tweens(); }
    Transform& Make(const char* name) { return scene().CreateObject(name).GetTransform(); }
    // Records the tween's callbacks in the trace, prefixed by the name.
    TweenHandle Traced(TweenHandle tween, const std::string& name) {
        // name is captured by value because callers pass temporaries that are gone before the
        // callbacks run. this is captured too, so the fixture must outlive those callbacks.
        return tween.OnComplete([this, name] { trace.push_back(name + ":complete"); }).OnKill([this, name] {
            trace.push_back(name + ":kill");
        });
    }
    std::vector<std::string> trace;
};

struct KillCase {
    std::string name;
    bool sequence;
    bool complete;
    float x;  // where the mover is left
    std::vector<std::string> trace;
};

TEST_F(TweenLifetimeTest, KillEndsATweenWhereItIsOrAtItsEndWithTheCallbacksInOrder) {
    const KillCase cases[] = {
        {"tween", false, false, 0.5f, {"move:kill"}},
        {"tween, completing", false, true, 1.0f, {"move:complete", "move:kill"}},
        {"sequence", true, false, 0.5f, {"move:kill", "second:kill", "sequence:kill"}},
        {"sequence, completing",
         true,
         true,
         3.0f,
         {"move:complete", "second:complete", "sequence:complete", "move:kill", "second:kill", "sequence:kill"}},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        Transform& mover = Make("mover");
        // Linear makes the halfway point easy to state: 15 of 30 frames leave x at 0.5, while the
        // default ease would already be at 0.75.
        TweenHandle killed = Traced(tweens().DoLocalMove(mover, {1, 0, 0}, 0.5f).SetEase(Ease::Linear), "move");
        if (c.sequence) {
            const SequenceHandle sequence = tweens().Sequence();
            sequence.Append(killed).Append(Traced(tweens().DoLocalMove(mover, {3, 0, 0}, 0.5f), "second"));
            // From here killed refers to the sequence, so Kill has to reach both children through
            // it. second has not begun to move by frame 15, yet its kill callback is expected too.
            killed = Traced(sequence, "sequence");
        }
        RunFrames(15);
        killed.Kill(c.complete);
        EXPECT_FALSE(killed.IsActive());
        EXPECT_EQ(trace, c.trace);
        RunFrames(60);
        EXPECT_NEAR(mover.LocalPosition().x, c.x, 1e-4f) << "and it stays there";
        EXPECT_EQ(tweens().ActiveCount(), 0u);
    }
}

TEST_F(TweenLifetimeTest, TweenMayKillItselfFromItsOwnCallback) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "completing" : "not completing");
        trace.clear();
        Transform& mover = Make("mover");
        int updates = 0;
        TweenHandle self;
        self = Traced(tweens().DoLocalMove(mover, {1, 0, 0}, 1).SetEase(Ease::Linear), "move").OnUpdate([&] {
            // Kill(true) writes the end value and so re-enters this callback. The count is then
            // 31, the comparison fails, and Kill is not called a second time.
            if (++updates == 30) self.Kill(complete);
        });
        RunFrames(60);
        EXPECT_EQ(updates, complete ? 31 : 30) << "completing changes the value once more";
        EXPECT_EQ(trace, complete ? (std::vector<std::string>{"move:complete", "move:kill"})
                                  : std::vector<std::string>{"move:kill"});
        EXPECT_NEAR(mover.LocalPosition().x, complete ? 1.0f : 0.5f, 1e-4f);
    }
}

TEST_F(TweenLifetimeTest, CallbacksMayStartManyTweensAndKillOthers) {
    // Starting more tweens than there are free slots makes room while a callback is running.
    float values[400] = {};
    const TweenHandle victim = Traced(tweens().DoFloat([] { return 0.0f; }, [](float) {}, 1, 10), "victim");
    tweens().DoFloat([] { return 0.0f; }, [](float) {}, 1, 0.5f).OnComplete([&] {
        for (float& value : values)
            tweens().DoFloat([&value] { return value; }, [&value](float v) { value = v; }, 1, 0.5f);
        // Kill runs the victim's callback before it returns, which is why victim:kill precedes
        // started in the trace.
        victim.Kill();
        trace.push_back("started");
    });
    RunFrames(30);
    EXPECT_EQ(trace, (std::vector<std::string>{"victim:kill", "started"}));
    // The 400 new tweens last 0.5 s, or 30 frames, and write through references into values, which
    // therefore has to outlive them.
    RunFrames(30);
    EXPECT_EQ(tweens().ActiveCount(), 0u);
    for (const float value : values) ASSERT_EQ(value, 1.0f);
}

TEST_F(TweenLifetimeTest, StaleHandleNeverReachesTheTweenThatReusesItsSlot) {
    float value = 0;
    const TweenHandle first = tweens().DoFloat([&] { return value; }, [&](float v) { value = v; }, 1, 0.1f);
    RunFrames(6);
    ASSERT_FALSE(first.IsActive());
    const TweenHandle second =
        Traced(tweens().DoFloat([&] { return value; }, [&](float v) { value = v; }, 0, 0.5f), "second");
    // Without reuse the checks below would pass even if handles ignored which tween they were made
    // for.
    ASSERT_EQ(second.Slot(), first.Slot()) << "the test needs the slot reused";
    EXPECT_FALSE(first.IsActive());
    // These three calls must do nothing. Reaching second would kill it early, put stale in the
    // trace or end value at 6 instead of 0.
    first.Kill();
    first.OnComplete([this] { trace.push_back("stale"); });
    first.ChangeValues(5.0f, 6.0f);
    RunFrames(30);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"second:complete", "second:kill"}));
}

class Linked final : public platform::Component {};

struct DestroyedCase {
    std::string name;
    std::function<TweenHandle(TweenManager&, Transform&, int& updates)> start;  // a one-second tween
};

TEST_F(TweenLifetimeTest, TweenWhoseTargetIsDestroyedIsKilledQuietly) {
    const DestroyedCase cases[] = {
        {"move",
         [](TweenManager& m, Transform& t, int& updates) {
             return m.DoMove(t, {1, 0, 0}, 1).OnUpdate([&updates] { ++updates; });
         }},
        {"sequence holding it",
         [](TweenManager& m, Transform& t, int& updates) {
             const SequenceHandle sequence = m.Sequence();
             sequence.Append(m.DoScale(t, 2.0f, 1).OnUpdate([&updates] { ++updates; }));
             // The caller traces the sequence, while updates counts the inner tween, so losing the
             // inner tween's target has to end the whole sequence.
             return sequence;
         }},
        {"float linked to a component",
         [](TweenManager& m, Transform& t, int& updates) {
             Linked& linked = t.GetGameObject().AddComponent<Linked>();
             return m.DoFloat([] { return 0.0f; }, [&updates](float) { ++updates; }, 1, 1).SetLink(linked);
         }},
    };
    for (const DestroyedCase& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        Transform& target = Make("target");
        int updates = 0;
        const TweenHandle tween = Traced(c.start(tweens(), target, updates), "tween");
        RunFrames(10);
        scene().Destroy(target.GetGameObject());
        RunFrames(1);  // the object is freed at the end of this frame; the tween still moved it
        EXPECT_TRUE(tween.IsActive());
        // Left alone, the tween would complete within these frames and leave tween:complete in the
        // trace. target refers to a freed object by now and must not be used.
        RunFrames(60);
        EXPECT_FALSE(tween.IsActive());
        // Ten frames before Destroy plus the frame in which the object is freed.
        EXPECT_EQ(updates, 11);
        EXPECT_TRUE(trace.empty()) << "no completion, no kill callback";
    }
}

// Where a tween and a routine wait of the same length can begin, and the frame is the same.
enum class StartPoint { BetweenFrames, InUpdate, InRoutine };

TEST_F(TweenLifetimeTest, TweenCompletesInTheFrameOfAnEqualRoutineWaitJustBeforeIt) {
    // 241 frames of 1/60 s add up to a hair less than 241 / 60 s in floats: only a shared
    // tolerance lets both end in the same frame.
    constexpr float DURATIONS[] = {0.0f, 1.0f / 60, 0.1f, 0.25f, 1.0f / 3, 0.5f, 0.7f, 1.0f, 2.5f, 241.0f / 60};
    auto& host = scene().CreateObject("host").AddComponent<FrameAction>();
    // The log and the clock are parameters, so the coroutine frame keeps its references to them
    // after the call returns; both objects must outlive the wait.
    auto wait = [](float seconds, std::vector<std::string>& log, const platform::Time& time) -> Routine {
        co_await platform::WaitForSeconds{seconds};
        log.push_back("wait@" + std::to_string(time.frameCount));
    };
    auto startBoth = [&](float seconds) {
        tweens().DoFloat([] { return 0.0f; }, [](float) {}, 1, seconds).OnComplete([this] {
            trace.push_back("tween@" + std::to_string(time().frameCount));
        });
        host.StartCoroutine(wait(seconds, trace, time()));
    };
    // A suspended coroutine reaches its captures through the lambda object, so the lambda must
    // outlive the routine. It does, being declared outside the loops.
    auto startFromARoutine = [&](float seconds) -> Routine {
        co_await platform::NextFrame{};
        startBoth(seconds);
        co_await platform::WaitForSeconds{seconds};  // the sale routine's shape: launch, then wait
    };

    for (const StartPoint start : {StartPoint::BetweenFrames, StartPoint::InUpdate, StartPoint::InRoutine}) {
        for (const float seconds : DURATIONS) {
            SCOPED_TRACE("start point " + std::to_string(static_cast<int>(start)) + ", " + std::to_string(seconds) +
                         " s");
            RunFrames(7);  // a different game time for every case
            trace.clear();
            switch (start) {
                case StartPoint::BetweenFrames:
                    startBoth(seconds);
                    break;
                case StartPoint::InUpdate:
                    host.frame = time().frameCount + 1;
                    host.action = [&startBoth, seconds] { startBoth(seconds); };
                    break;
                case StartPoint::InRoutine:
                    host.StartCoroutine(startFromARoutine(seconds));
                    break;
            }
            // Covers the longest duration, 241 frames, plus the delay of starting inside Update or
            // a routine.
            RunFrames(250);
            // Stops here if an entry is missing, since the lines below index both.
            ASSERT_EQ(trace.size(), 2u);
            EXPECT_EQ(trace[0].substr(0, 6), "tween@");
            // Strips tween@ (6 characters) and wait@ (5) to compare frame numbers: tween@12 and
            // wait@12 both leave 12.
            EXPECT_EQ(trace[0].substr(6), trace[1].substr(5)) << trace[0] << " " << trace[1];
        }
    }
}

}  // namespace
