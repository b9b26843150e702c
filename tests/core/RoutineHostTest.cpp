/*
 * Checks the host that runs coroutines under small integer ids, the delayed and conditional
 * actions, and the shared wait objects. The tests start work through static calls, advance the
 * engine by whole frames, and judge the outcome by counters, frame numbers and captured log lines.
 * The host's ids start over with a new engine, so expected ids count from 0 in each test.
 */
#include "support/EngineTest.h"

#include "core/MB_Utilities.h"
#include "core/Yield_Utilities.h"
#include "platform/core/Log.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

using D_Framework::MB_Utilities;
using D_Framework::Yield_Utilities;
using platform::LogLevel;
using platform::Routine;

namespace {

// The coroutine keeps a reference, so the counter must outlive every frame in which the routine
// runs. The first increment comes during the start call, before the first wait.
Routine CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_await platform::NextFrame{};
    }
}

Routine EndAfterAFrame() { co_await platform::NextFrame{}; }

Routine EndAtOnce(bool& ran) {
    ran = true;
    co_return;
}

class RoutineHostTest : public EngineTest {
protected:
    static int StartWithId(Routine routine) {
        // The tests expect ids from 0 up, or -1 when none is free, so a leftover -2 shows that the
        // host did not write the id.
        std::int32_t id = -2;
        MB_Utilities::StartHostCoroutine(std::move(routine), id);
        return id;
    }

    platform::LogCapture log;
};

TEST_F(RoutineHostTest, IdsStartAtZeroAndAFreedIdIsTakenAgain) {
    int frames[4] = {};
    EXPECT_EQ(StartWithId(CountFrames(frames[0])), 0);
    EXPECT_EQ(StartWithId(CountFrames(frames[1])), 1);
    EXPECT_EQ(StartWithId(CountFrames(frames[2])), 2);
    MB_Utilities::StopHostCoroutine(1);
    RunFrames(2);
    // One count comes from the start itself and two from the frames. The stopped routine keeps the
    // single count from its start.
    EXPECT_EQ(frames[0], 3);
    EXPECT_EQ(frames[1], 1) << "the routine of a stopped id must not run on";

    // The lowest free id is handed out first: 1 was just freed, and after that 0 to 2 are taken,
    // which leaves 3.
    EXPECT_EQ(StartWithId(CountFrames(frames[3])), 1);
    EXPECT_EQ(StartWithId(CountFrames(frames[3])), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Started coroutine with id 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Stopped coroutine with id 1"));
    EXPECT_EQ(log.Count(LogLevel::Info, "Started coroutine with id 1"), 2);
}

TEST_F(RoutineHostTest, RoutineThatEndsByItselfKeepsItsIdUntilStopped) {
    EXPECT_EQ(StartWithId(EndAfterAFrame()), 0);
    RunFrames(3);
    // The routine has finished, yet id 0 stays reserved until StopHostCoroutine is called for it,
    // so the next start gets 1.
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
    EXPECT_EQ(StartWithId(EndAfterAFrame()), 1);

    MB_Utilities::StopHostCoroutine(0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Stopped coroutine with id 0"));
    EXPECT_EQ(StartWithId(EndAfterAFrame()), 0);
}

TEST_F(RoutineHostTest, WithAllIdsTakenNothingStartsAndNothingIsLogged) {
    bool ran = false;
    // Routines that end at once still hold their ids, so the table fills up without running a
    // frame.
    for (int expected = 0; expected < MB_Utilities::MAX_ROUTINE_COUNT; ++expected)
        ASSERT_EQ(StartWithId(EndAtOnce(ran)), expected);
    log.Clear();
    ran = false;

    EXPECT_EQ(StartWithId(EndAtOnce(ran)), -1);
    EXPECT_FALSE(ran);
    // Ids just outside the range on both sides are ignored without a log line.
    MB_Utilities::StopHostCoroutine(-1);
    MB_Utilities::StopHostCoroutine(MB_Utilities::MAX_ROUTINE_COUNT);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    // Freeing one id in the middle of a full table makes exactly that id available. The number has
    // to stay below MAX_ROUTINE_COUNT.
    MB_Utilities::StopHostCoroutine(500);
    EXPECT_EQ(StartWithId(EndAtOnce(ran)), 500);
    EXPECT_TRUE(ran);
}

TEST_F(RoutineHostTest, EachNewEngineStartsWithEveryIdFree) {
    int frames = 0;
    StartWithId(CountFrames(frames));
    StartWithId(CountFrames(frames));
    // The first engine is ended before emplace builds the next one, and its two held ids must not
    // carry over.
    ShutDown();
    engine.emplace();
    EXPECT_EQ(StartWithId(CountFrames(frames)), 0);
}

TEST_F(RoutineHostTest, ExecuteCallsTheActionOnceWhenTheDelayHasPassed) {
    struct Case {
        float delay;
        std::int64_t frame;  // at 1/60 s a frame; a wait never ends in the frame in which it began
    };
    for (const Case& c : {Case{0.5f, 30}, Case{0.25f, 15}, Case{0.0f, 1}}) {
        SCOPED_TRACE(c.delay);
        // All cases run in one engine whose frame count keeps rising, so each call is measured
        // from its own start frame.
        const std::int64_t start = time().frameCount;
        std::vector<std::int64_t> calls;
        MB_Utilities::Execute(c.delay, [&] { calls.push_back(time().frameCount - start); });
        // Sixty frames outlast the longest delay of 30, so a second call would show up as an extra
        // entry.
        RunFrames(60);
        EXPECT_EQ(calls, std::vector<std::int64_t>{c.frame});
    }
}

TEST_F(RoutineHostTest, ExecuteStoppedBeforeTheDelayNeverCallsTheAction) {
    int calls = 0;
    const platform::RoutineHandle handle = MB_Utilities::Execute(0.5f, [&] { ++calls; });
    // A delay of 0.5 s ends in frame 30, so 29 frames stop one short of the call.
    RunFrames(29);
    MB_Utilities::StopHostCoroutine(handle);
    RunFrames(60);
    EXPECT_EQ(calls, 0);
}

TEST_F(RoutineHostTest, ExecuteWhenRunsOncePerFrameInWhichTheConditionHolds) {
    // A key that went down in frames 3, 4 and 7: one action for each press, none twice.
    const std::set<std::int64_t> keyDownFrames{3, 4, 7};
    std::vector<std::int64_t> actionFrames;
    MB_Utilities::ExecuteWhen([&] { return keyDownFrames.contains(time().frameCount); },
                              [&] { actionFrames.push_back(time().frameCount); });
    // Running on to frame 10 shows that the watch survives the gap at frames 5 and 6 and stays
    // quiet after 7.
    RunFrames(10);
    EXPECT_EQ(actionFrames, (std::vector<std::int64_t>{3, 4, 7}));
}

TEST_F(RoutineHostTest, ExecuteWhenStepsShareOneBudgetForTheWholeRun) {
    int first = 0;
    int second = 0;
    MB_Utilities::ExecuteWhen([] { return true; }, [&] { ++first; });
    MB_Utilities::ExecuteWhen([] { return true; }, [&] { ++second; });
    // Both conditions always hold, so the two chains draw on the common budget every frame. The
    // number of frames must be large enough to use it up.
    RunFrames(100);
    EXPECT_EQ(first + second, MB_Utilities::EMERGENCY_ITERATION_COUNT - 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Emergency"), 2) << "each chain ends with one error";

    int evaluated = 0;
    // The condition counts its own evaluations, so a count of 0 proves that the budget is tested
    // before the condition is called.
    const platform::RoutineHandle late = MB_Utilities::ExecuteWhen([&] { return ++evaluated > 0; }, [&] { ++first; });
    EXPECT_FALSE(late) << "a step past the budget ends at once";
    EXPECT_EQ(evaluated, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Emergency"));
    EXPECT_EQ(log.Count(LogLevel::Error, "Emergency"), 3);
}

TEST_F(RoutineHostTest, SharedWaitsAreOneObjectPerDuration) {
    const platform::WaitForSeconds& half = Yield_Utilities::Get(0.5f);
    // -0.0f and 0.0f compare equal but differ in their bits, so a lookup by bit pattern would
    // create two objects here.
    const platform::WaitForSeconds& negativeZero = Yield_Utilities::Get(-0.0f);
    EXPECT_EQ(&Yield_Utilities::Get(0.0f), &negativeZero);
    EXPECT_NE(&Yield_Utilities::Get(0.25f), &half);
    EXPECT_EQ(Yield_Utilities::Get(0.25f).seconds, 0.25f);
    // Many more durations must not move the waits handed out before (routines hold them).
    for (int i = 1; i <= 500; ++i) Yield_Utilities::Get(static_cast<float>(i) * 0.01f + 1.0f);
    // The loop asked for 1.01 to 6.00 seconds, so 0.5 was not among them and must still lead to
    // the first object.
    EXPECT_EQ(&Yield_Utilities::Get(0.5f), &half);
    EXPECT_EQ(half.seconds, 0.5f);

    EXPECT_EQ(&Yield_Utilities::EndOfFrame(), &Yield_Utilities::EndOfFrame());
    EXPECT_EQ(&Yield_Utilities::PhysicsStep(), &Yield_Utilities::PhysicsStep());
}

}  // namespace
