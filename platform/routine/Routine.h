// Routines: procedures that run in steps on the main thread, written as C++20 coroutines.
//
//   platform::Routine Blink(Light& light) {
//       for (;;) {
//           light.Toggle();
//           co_await platform::WaitForSeconds{0.5f};
//       }
//   }
//   handle = component.StartCoroutine(Blink(light));   // the first step runs inside this call
//
// A routine suspends on one of the waits below, or on another routine:
//   co_await NextFrame{};            resumes in the next frame, after Update
//   co_await WaitForSeconds{s};      resumes in the first frame at least s seconds later
//   co_await WaitForEndOfFrame{};    resumes at the end of this frame (after LateUpdate)
//   co_await WaitForFixedUpdate{};   resumes after the next physics step
//   co_await Other();                runs Other as part of this routine, to its end
//   co_await handle;                 waits until a separately started routine has ended
// Waits are plain values: one shared WaitForSeconds may be awaited by many routines.
#pragma once

#include "platform/routine/Coroutine.h"
#include "platform/routine/RoutineFrames.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

class RoutineScheduler;

// Names one started routine; empty when nothing was started. Compare with IsRunning.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace detail {
struct RoutineTask;
}

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    // At its end a nested routine hands control back to the routine that awaited it.
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        coro::Handoff await_suspend(Handle self) noexcept;
        void await_resume() noexcept {}
    };
    // Awaiting a routine runs it at once, as part of the awaiting routine.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() noexcept { return !child || child.done(); }
        coro::Handoff await_suspend(Handle parent) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;  // the started routine this frame belongs to
        coro::coroutine_handle<> parent;      // the routine awaiting this one, if nested

        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }

        // Routines start all through play; their frames are reused rather than allocated anew.
        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeRoutineFrame(frame, size); }
    };

    Routine() = default;  // empty: starting it does nothing
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // Nested routine: runs inside the awaiting routine and resumes it when it ends.
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{handle_}; }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Shared plumbing of the waits: records the wait on the routine's task.
namespace detail {
enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, EndOfFrame, FixedUpdate, Routine };
void Suspend(Routine::Handle waiting, WaitKind kind, float seconds, RoutineHandle awaited);
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::Suspend(h, detail::WaitKind::NextFrame, 0, {}); }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::Suspend(h, detail::WaitKind::Seconds, seconds, {}); }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::Suspend(h, detail::WaitKind::EndOfFrame, 0, {}); }
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::Suspend(h, detail::WaitKind::FixedUpdate, 0, {}); }
    void await_resume() const noexcept {}
};

// Awaiting a handle waits until that routine has ended or was stopped.
inline auto operator co_await(RoutineHandle awaited) noexcept {
    struct Awaiter {
        RoutineHandle awaited;
        bool await_ready() const noexcept { return !awaited; }
        void await_suspend(Routine::Handle h) const { detail::Suspend(h, detail::WaitKind::Routine, 0, awaited); }
        void await_resume() const noexcept {}
    };
    return Awaiter{awaited};
}

}  // namespace platform
