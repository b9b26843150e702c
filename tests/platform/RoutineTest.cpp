/*
 * Checks when coroutine routines started on a component take their steps, and what ends them. The
 * fixture creates one host component whose phase callbacks write to a shared trace; some routines
 * write there too, so their order within a frame can be compared. Other tests count steps through
 * references to local variables. The first step runs inside the start call, so a routine that
 * counts once per frame stands at 1 before any frame has run, and at n + 1 after n frames.
 */
#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/routine/Routine.h"

#include <string>
#include <vector>

using platform::Routine;
using platform::RoutineHandle;

namespace {

// Global so that both the free coroutine functions and the marker component can append to it. It
// outlives a single test, hence the clearing in the fixture's constructor.
std::vector<std::string> trace;

// Marks the engine's phases in the trace so a test can see where a routine resumed.
class PhaseMarker : public platform::Component {
protected:
    void FixedUpdate() override { trace.push_back("fixed"); }
    void Update() override { trace.push_back("update"); }
    void LateUpdate() override { trace.push_back("late"); }
};

// Both parameters are taken by value: the coroutine keeps its own copies, which are still valid
// when it resumes after the caller's temporaries are gone.
template <class Wait>
Routine WaitOnce(Wait wait, std::string name) {
    trace.push_back(name + ":begin");
    co_await wait;
    trace.push_back(name + ":resumed");
}

// Never ends by itself. The reference is kept across waits, so the caller's counter must live as
// long as the routine can still be resumed.
Routine CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_await platform::NextFrame{};
    }
}

class RoutineTest : public EngineTest {
protected:
    RoutineTest() {
        trace.clear();
        host = &scene().CreateObject("host").AddComponent<PhaseMarker>();
    }
    // Runs frames and returns the trace from the first marker of frame `from` on, one string per
    // frame joined by spaces, so expectations read like the frame itself.
    std::vector<std::string> Frames(int count) {
        std::vector<std::string> frames;
        for (int i = 0; i < count; ++i) {
            // Clearing before each frame also drops what was written between frames, such as the
            // ":begin" entries of routines just started.
            trace.clear();
            RunFrames(1);
            std::string joined;
            for (const auto& entry : trace) joined += (joined.empty() ? "" : " ") + entry;
            frames.push_back(joined);
        }
        return frames;
    }
    PhaseMarker* host;
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    host->StartCoroutine(WaitOnce(platform::NextFrame{}, "r"));
    // No frame has run, so the missing "r:resumed" shows that the call stops at the first wait.
    EXPECT_EQ(trace, std::vector<std::string>{"r:begin"});
}

TEST_F(RoutineTest, EachWaitResumesInItsPhase) {
    RunFrames(1);  // frame 1 (no physics step), so the next frame has one
    host->StartCoroutine(WaitOnce(platform::NextFrame{}, "next"));
    host->StartCoroutine(WaitOnce(platform::WaitForEndOfFrame{}, "end"));
    host->StartCoroutine(WaitOnce(platform::WaitForFixedUpdate{}, "fixed"));
    // The routines were started in the order next, end, fixed but resume by phase, each after the
    // marker's callback for that phase.
    EXPECT_EQ(Frames(1), std::vector<std::string>{"fixed fixed:resumed update next:resumed late end:resumed"});
}

TEST_F(RoutineTest, WaitsBegunInAPhaseDoNotEndInThatPhase) {
    // A routine that waits for the end of the frame again each time must resume once per frame.
    int ends = 0;
    // The counter is a parameter rather than a capture, because captures live in the lambda object
    // and not in the coroutine's own state.
    auto everyEnd = [](int& count) -> Routine {
        for (;;) {
            co_await platform::WaitForEndOfFrame{};
            ++count;
        }
    };
    host->StartCoroutine(everyEnd(ends));
    RunFrames(3);
    // Were a renewed wait served in the same phase, this endless loop would keep that phase from
    // finishing.
    EXPECT_EQ(ends, 3);

    int frames = 0;
    host->StartCoroutine(CountFrames(frames));
    EXPECT_EQ(frames, 1);
    RunFrames(3);
    EXPECT_EQ(frames, 4);
}

TEST_F(RoutineTest, SecondsWaitEndsInTheSameFrameForEveryStart) {
    // 0.25 s at 1/60 s a frame is 15 frames, although game time is a sum of rounded steps.
    for (int offset = 0; offset < 20; ++offset) {
        // Each round takes 7 + 15 = 22 frames, so the waits start at frames 0, 22, 44 and so on up
        // to 418, each with a different accumulated game time.
        RunFrames(offset == 0 ? 0 : 7);
        bool done = false;
        auto waiter = [](bool& flag) -> Routine {
            co_await platform::WaitForSeconds{0.25f};
            flag = true;
        };
        host->StartCoroutine(waiter(done));
        RunFrames(14);
        EXPECT_FALSE(done) << "start offset " << offset;
        RunFrames(1);
        EXPECT_TRUE(done) << "start offset " << offset;
    }
}

TEST_F(RoutineTest, HandleStopsARoutineAndTellsWhetherItRuns) {
    int frames = 0;
    RoutineHandle handle = host->StartCoroutine(CountFrames(frames));
    EXPECT_TRUE(engine->Routines().IsRunning(handle));
    RunFrames(2);
    host->StopCoroutine(handle);
    EXPECT_FALSE(engine->Routines().IsRunning(handle));
    RunFrames(2);
    // One step in the start call plus two frames; the two frames after the stop add nothing.
    EXPECT_EQ(frames, 3);
    host->StopCoroutine(handle);  // stopping twice is harmless
}

TEST_F(RoutineTest, RoutineThatEndsInItsFirstStepGivesAnEmptyHandle) {
    // The co_return is what makes this lambda a coroutine, though it never waits.
    auto instant = []() -> Routine { co_return; };
    EXPECT_FALSE(host->StartCoroutine(instant()));
}

TEST_F(RoutineTest, RoutineMayStopItself) {
    // Passed by reference because the handle is assigned only after the start call returns. The
    // routine waits before using it, so by then it is set.
    RoutineHandle self;
    int steps = 0;
    auto selfStopping = [](platform::Component& owner, RoutineHandle& handle, int& count) -> Routine {
        for (;;) {
            ++count;
            co_await platform::NextFrame{};
            // The stop does not cut the current step short: the loop goes round, raises count to 2
            // and is never resumed from the next wait.
            owner.StopCoroutine(handle);
        }
    };
    self = host->StartCoroutine(selfStopping(*host, self, steps));
    RunFrames(3);
    EXPECT_EQ(steps, 2) << "the step that asked to stop finishes, then the routine is gone";
    EXPECT_FALSE(engine->Routines().IsRunning(self));
}

Routine Child(int& stage) {
    stage = 1;
    co_await platform::NextFrame{};
    stage = 2;
    co_await platform::NextFrame{};
    stage = 3;
}

Routine Parent(int& stage, bool& parentDone) {
    // Awaiting a Routine directly runs it nested, so it shares the parent's fate when the parent
    // is stopped.
    co_await Child(stage);
    parentDone = true;
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    int stage = 0;
    bool parentDone = false;
    host->StartCoroutine(Parent(stage, parentDone));
    EXPECT_EQ(stage, 1) << "the nested routine's first step runs at once";
    RunFrames(1);
    EXPECT_EQ(stage, 2);
    EXPECT_FALSE(parentDone);
    RunFrames(1);
    EXPECT_EQ(stage, 3);
    EXPECT_TRUE(parentDone) << "the parent resumes in the step its child ended in";
}

TEST_F(RoutineTest, StoppingTheParentStopsItsNestedRoutine) {
    int stage = 0;
    bool parentDone = false;
    RoutineHandle handle = host->StartCoroutine(Parent(stage, parentDone));
    // The child is waiting after its first step here, so stage stays at 1 if it is stopped as
    // well.
    host->StopCoroutine(handle);
    RunFrames(3);
    EXPECT_EQ(stage, 1);
    EXPECT_FALSE(parentDone);
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine) {
    int frames = 0;
    RoutineHandle counter = host->StartCoroutine(CountFrames(frames));
    bool released = false;
    auto waiter = [](RoutineHandle other, bool& flag) -> Routine {
        // Awaits a routine started separately. The counter never ends on its own, so only the stop
        // below can release this wait.
        co_await other;
        flag = true;
    };
    host->StartCoroutine(waiter(counter, released));
    RunFrames(3);
    EXPECT_FALSE(released);
    host->StopCoroutine(counter);
    RunFrames(1);
    EXPECT_TRUE(released);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
    int frames = 0;
    host->StartCoroutine(CountFrames(frames));
    host->SetEnabled(false);
    RunFrames(2);
    // 1 from the start plus 2 frames, although the component was disabled throughout them.
    EXPECT_EQ(frames, 3);
    host->GetGameObject().SetActive(false);
    // Reactivating the object must not revive the routine, so the count remains at 3.
    host->GetGameObject().SetActive(true);
    RunFrames(2);
    EXPECT_EQ(frames, 3);
}

TEST_F(RoutineTest, DestructionStopsRoutines) {
    int frames = 0;
    host->StartCoroutine(CountFrames(frames));
    scene().Destroy(host->GetGameObject());
    RunFrames(3);
    EXPECT_EQ(frames, 2) << "it still resumes in the frame of the Destroy call";
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

// Each component keeps a list of the routines it owns; routines that end or are stopped leave it
// from any place in it, and stopping one component's routines leaves every other's running.
TEST_F(RoutineTest, StoppingAComponentsRoutinesStopsAllOfThemAndNoOthers) {
    auto& other = scene().CreateObject("other").AddComponent<PhaseMarker>();
    int mine[4] = {};
    int theirs[3] = {};
    host->StartCoroutine(CountFrames(mine[0]));
    other.StartCoroutine(CountFrames(theirs[0]));
    // Sits between the host's other routines, so its ending removes an entry from inside the list.
    host->StartCoroutine(WaitOnce(platform::NextFrame{}, "short"));  // ends in the next frame
    const RoutineHandle stopped = host->StartCoroutine(CountFrames(mine[1]));
    other.StartCoroutine(CountFrames(theirs[1]));
    host->StartCoroutine(CountFrames(mine[2]));
    RunFrames(1);
    host->StopCoroutine(stopped);
    host->StopAllCoroutines();
    host->StartCoroutine(CountFrames(mine[3]));  // the list starts afresh
    RunFrames(2);
    // Started at 1 and resumed in one frame before the stop, giving 2.
    EXPECT_EQ(mine[0], 2);
    EXPECT_EQ(mine[1], 2);
    EXPECT_EQ(mine[2], 2);
    // Started after the stop, so it has its first step plus two frames.
    EXPECT_EQ(mine[3], 3);
    // Unaffected by the host's stops: 1 + 1 + 2 frames.
    EXPECT_EQ(theirs[0], 4);
    EXPECT_EQ(theirs[1], 4);
    scene().Destroy(other.GetGameObject());
    RunFrames(2);
    EXPECT_EQ(theirs[0], 5);
    // After one last resume in the frame of the Destroy call, the other component's routines are
    // gone and only the host's newest one is left.
    EXPECT_EQ(engine->Routines().RunningCount(), 1u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectStartsNothingAndSaysSo) {
    platform::LogCapture log;
    host->GetGameObject().SetActive(false);
    int frames = 0;
    EXPECT_FALSE(host->StartCoroutine(CountFrames(frames)));
    // Not even the first step may run, unlike in a normal start call.
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "inactive"), 1);
}

TEST_F(RoutineTest, DeactivatingItsOwnObjectFromInsideStopsTheRoutine) {
    int steps = 0;
    auto deactivator = [](platform::Component& owner, int& count) -> Routine {
        for (;;) {
            ++count;
            co_await platform::NextFrame{};
            // The routine's own object goes inactive while its step is running. That step still
            // reaches the next wait, which makes steps 2, and later frames add none.
            owner.GetGameObject().SetActive(false);
        }
    };
    host->StartCoroutine(deactivator(*host, steps));
    RunFrames(3);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

}  // namespace
