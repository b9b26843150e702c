// Runs the started routines: starts them (first step inside the call), stops them, and resumes
// the ones whose wait is over at the engine's fixed points of the frame. Routines resume in the
// order in which they were started. Resuming allocates nothing.
#pragma once

#include "platform/core/SlotMap.h"
#include "platform/routine/Routine.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

class Component;
struct Time;

namespace detail {
struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    Routine root;
    coro::coroutine_handle<> current;  // innermost running frame of the nested chain
#if !PLATFORM_ROUTINE_SYMMETRIC_TRANSFER
    bool handedOff = false;  // control passed to `current` without a wait: the scheduler resumes it
#endif
    Component* owner = nullptr;  // null for routines nobody owns
    // The owner's routines form a list through their tasks, headed in the owner, so stopping
    // them visits only them.
    RoutineHandle previousOwned, nextOwned;
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;          // Seconds: game time at which the wait is over
    std::int64_t waitFrame = 0;   // frame in which the wait began
    std::uint64_t waitPhase = 0;  // resume pass during which the wait began
    RoutineHandle awaited;        // Routine: the one waited for
    bool running = false;
    bool stopRequested = false;
};
}  // namespace detail

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts a routine and runs it to its first wait before returning. The handle is empty when
    // the routine ended within that first step.
    RoutineHandle Start(Routine routine, Component* owner = nullptr);
    // Stops a routine; a routine may stop itself. Unknown or ended handles are ignored.
    void Stop(RoutineHandle handle);
    // Stops every routine the component owns; they are no longer its from here on, also one that
    // is running and ends when it next waits.
    void StopOwnedBy(Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const;

    // The engine's resume points, in frame order.
    void ResumeFixedStep();
    void ResumeFrame();
    void ResumeEndOfFrame();

    // Called by the waits (through detail::Suspend).
    void Suspend(detail::RoutineTask& task, coro::coroutine_handle<> waiting, detail::WaitKind kind, float seconds,
                 RoutineHandle awaited);

private:
    enum class Pass { FixedStep, Frame, EndOfFrame };
    bool ShouldResume(const detail::RoutineTask& task, Pass pass) const;
    void ResumePass(Pass pass);
    void Run(RoutineHandle handle);
    void Release(RoutineHandle handle);
    void Disown(detail::RoutineTask& task);
    void ClearWait(detail::RoutineTask& task);

    const Time& time_;
    // A running task's address never moves: its coroutine frames point at it.
    SlotMap<detail::RoutineTask, RoutineHandle> tasks_;
    std::vector<RoutineHandle> order_;  // live routines in start order; ended ones are swept out
    std::uint64_t phase_ = 0;
    // Routines waiting on each kind of wait, so a pass nobody waits for costs nothing.
    std::array<std::size_t, 6> waiting_{};
    bool released_ = false;  // a routine ended since order_ was last swept
};

}  // namespace platform
