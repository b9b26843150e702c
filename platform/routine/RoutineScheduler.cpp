/*
 * Drives coroutines as tasks: starting one links it to its owner and runs its first step, and each
 * wait it reaches is recorded on its task. Three kinds of pass then walk the tasks in start order
 * and resume those whose wait is over. Nested routines share the task of the outermost one, whose
 * `current` names the frame to resume next. A pass counter and a count per kind of wait decide who
 * is due and whether a pass has to walk at all. Ended tasks leave stale handles in the order list,
 * which a later sweep removes.
 */
#include "platform/routine/RoutineScheduler.h"

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace platform {

namespace {
// Control goes on to `next` without waiting: straight away, or through the scheduler's loop.
coro::Handoff HandOff(detail::RoutineTask& task, coro::coroutine_handle<> next) {
    task.current = next;
#if PLATFORM_ROUTINE_SYMMETRIC_TRANSFER
    return next;
#else
    task.handedOff = true;
#endif
}
}  // namespace

coro::Handoff Routine::FinalAwaiter::await_suspend(Handle self) noexcept {
    promise_type& promise = self.promise();
#if PLATFORM_ROUTINE_SYMMETRIC_TRANSFER
    // Without a parent the outermost routine has ended: control returns to Run, which sees the
    // root done and releases the task.
    if (!promise.parent) return coro::noop_coroutine();
#else
    if (!promise.parent) return;
#endif
    return HandOff(*promise.task, promise.parent);
}

coro::Handoff Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    detail::RoutineTask* task = parent.promise().task;
    // The child takes over the parent's task before its first step, because a wait inside it finds
    // the scheduler through its own promise.
    child.promise().task = task;
    child.promise().parent = parent;
    return HandOff(*task, child);
}

void detail::Suspend(Routine::Handle waiting, WaitKind kind, float seconds, RoutineHandle awaited) {
    RoutineTask* task = waiting.promise().task;
    task->scheduler->Suspend(*task, waiting, kind, seconds, awaited);
}

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
    // What owners are left may be gone already: the tasks no longer reach them.
    for (auto [handle, task] : tasks_) task.owner = nullptr;
    for (auto [handle, task] : tasks_) Release(handle);
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.handle_) return {};
    const RoutineHandle handle = tasks_.Insert();
    detail::RoutineTask& task = *tasks_.Get(handle);
    task.scheduler = this;
    task.root = std::move(routine);
    task.current = task.root.handle_;
    task.owner = owner;
    task.previousOwned = task.nextOwned = {};
    if (owner) {
        // The new task becomes the head of the owner's list; its empty `previousOwned` is what
        // Disown later recognises the head by.
        task.nextOwned = owner->routines_;
        if (detail::RoutineTask* next = tasks_.Get(owner->routines_)) next->previousOwned = handle;
        owner->routines_ = handle;
    }
    // Must be set before Run: the first wait or nested call reads the task from the promise.
    task.root.handle_.promise().task = &task;
    order_.push_back(handle);
    Run(handle);
    return IsRunning(handle) ? handle : RoutineHandle{};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    detail::RoutineTask* task = tasks_.Get(handle);
    if (!task) return;
    if (task->running) {
        // Its frame is executing right now; it is released as soon as it suspends.
        task->stopRequested = true;
        return;
    }
    Release(handle);
}

void RoutineScheduler::StopOwnedBy(Component& owner) {
    // Stopping one may stop others of the list (a frame's locals go with it): take the head anew.
    while (detail::RoutineTask* task = tasks_.Get(owner.routines_)) {
        const RoutineHandle handle = owner.routines_;
        // Unlinked before stopping, since Stop only flags a running task; left at the head, it
        // would keep this loop going forever.
        Disown(*task);
        Stop(handle);
    }
    owner.routines_ = {};
}

void RoutineScheduler::Disown(detail::RoutineTask& task) {
    if (!task.owner) return;
    if (detail::RoutineTask* previous = tasks_.Get(task.previousOwned))
        previous->nextOwned = task.nextOwned;
    else
        task.owner->routines_ = task.nextOwned;
    if (detail::RoutineTask* next = tasks_.Get(task.nextOwned)) next->previousOwned = task.previousOwned;
    task.owner = nullptr;
    task.previousOwned = task.nextOwned = {};
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const detail::RoutineTask* task = tasks_.Get(handle);
    // A task asked to stop counts as ended here, although RunningCount includes it until it is
    // released.
    return task && !task->stopRequested;
}

std::size_t RoutineScheduler::RunningCount() const { return tasks_.Size(); }

void RoutineScheduler::ResumeFixedStep() { ResumePass(Pass::FixedStep); }
void RoutineScheduler::ResumeFrame() { ResumePass(Pass::Frame); }
void RoutineScheduler::ResumeEndOfFrame() { ResumePass(Pass::EndOfFrame); }

void RoutineScheduler::Suspend(detail::RoutineTask& task, coro::coroutine_handle<> waiting, detail::WaitKind kind,
                               float seconds, RoutineHandle awaited) {
    task.current = waiting;
    task.wait = kind;
    // Balanced by ClearWait when the task is resumed or released.
    ++waiting_[static_cast<std::size_t>(kind)];
    task.resumeAt = time_.time + seconds;
    task.waitFrame = time_.frameCount;
    task.waitPhase = phase_;
    task.awaited = awaited;
}

bool RoutineScheduler::ShouldResume(const detail::RoutineTask& task, Pass pass) const {
    using detail::WaitKind;
    // A wait never ends in the pass (or, for frame waits, the frame) in which it began.
    switch (task.wait) {
        case WaitKind::NextFrame:
            // A wait begun in a fixed step of frame 12 is passed over by frame 12's own Frame pass
            // and resumes in frame 13.
            return pass == Pass::Frame && time_.frameCount > task.waitFrame;
        case WaitKind::Seconds:
            return pass == Pass::Frame && time_.frameCount > task.waitFrame && time_.Reached(task.resumeAt);
        case WaitKind::EndOfFrame:
            // A wait begun during pass 8 can end in pass 9; one begun during pass 9 itself fails 9
            // < 9 and stays for a later end of frame.
            return pass == Pass::EndOfFrame && task.waitPhase < phase_;
        case WaitKind::FixedUpdate:
            return pass == Pass::FixedStep && task.waitPhase < phase_;
        case WaitKind::Routine:
            // Can end in a pass of any kind, even the one in which the awaited routine ends, if
            // that one is visited first.
            return task.waitPhase < phase_ && !IsRunning(task.awaited);
        case WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumePass(Pass pass) {
    ++phase_;
    using detail::WaitKind;
    const auto waitingOn = [this](WaitKind kind) { return waiting_[static_cast<std::size_t>(kind)]; };
    // Waits on other routines count towards every pass, as they may end in each of them.
    const std::size_t due = waitingOn(WaitKind::Routine) +
                            (pass == Pass::Frame       ? waitingOn(WaitKind::NextFrame) + waitingOn(WaitKind::Seconds)
                             : pass == Pass::FixedStep ? waitingOn(WaitKind::FixedUpdate)
                                                       : waitingOn(WaitKind::EndOfFrame));
    // Routines started during the pass are appended and not visited: they ran their first step.
    const std::size_t count = due > 0 ? order_.size() : 0;
    // Walks by index because a resumed routine may start others, and the append can reallocate
    // `order_`.
    for (std::size_t i = 0; i < count; ++i) {
        const RoutineHandle handle = order_[i];
        const detail::RoutineTask* task = tasks_.Get(handle);
        if (task && !task->running && ShouldResume(*task, pass)) Run(handle);
    }
    // Swept only after the walk, so that indices stay valid during it. If a routine throws out of
    // the walk, the flag stays set for the next pass.
    if (released_) {
        std::erase_if(order_, [this](RoutineHandle handle) { return tasks_.Get(handle) == nullptr; });
        released_ = false;
    }
}

void RoutineScheduler::Run(RoutineHandle handle) {
    detail::RoutineTask& task = *tasks_.Get(handle);
    task.running = true;
    // Cleared before resuming: the step may record a new wait, which clearing afterwards would
    // wipe out.
    ClearWait(task);
    try {
#if PLATFORM_ROUTINE_SYMMETRIC_TRANSFER
        task.current.resume();
#else
        // Each handoff returns here; the chain runs on until a frame waits or the root ends.
        do {
            task.handedOff = false;
            task.current.resume();
        } while (task.handedOff);
#endif
    } catch (...) {
        // An exception from a nested routine also arrives here rather than in its parent; the
        // whole chain is released and the caller of Start or of the pass receives it.
        task.running = false;
        Release(handle);
        throw;
    }
    task.running = false;
    if (task.root.handle_.done() || task.stopRequested) Release(handle);
}

void RoutineScheduler::Release(RoutineHandle handle) {
    detail::RoutineTask& task = *tasks_.Get(handle);
    // Destroying the outermost frame also destroys the nested routines it is awaiting.
    task.root.Reset();
    task.current = {};
    Disown(task);
    // A routine stopped in mid-wait still holds its count; left in place, it would make later
    // passes walk the list for nobody.
    ClearWait(task);
    task.stopRequested = false;
    tasks_.Erase(handle);
    released_ = true;
}

void RoutineScheduler::ClearWait(detail::RoutineTask& task) {
    // Does nothing once the wait is None, so a release after Run has already cleared it cannot
    // lower the count twice.
    if (task.wait != detail::WaitKind::None) --waiting_[static_cast<std::size_t>(task.wait)];
    task.wait = detail::WaitKind::None;
}

}  // namespace platform
