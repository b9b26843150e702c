// The one place that names the compiler's coroutine support, so a port can map it elsewhere.
//
// Handing control from one routine to another (a nested routine starting, or ending and resuming
// the routine that awaited it) is a symmetric transfer where the target allows it: the awaiter
// returns the next frame and the compiler jumps to it. WebAssembly without its tail-call feature
// cannot jump like that, so there (or with HERDLIFT_ROUTINE_LOOP defined, which the native suite
// also builds and runs) the awaiter records the next frame and the scheduler resumes it in a loop.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::coro
#else
// libc++ before 14 keeps the coroutine support in its experimental namespace.
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace platform::coro
#endif

#if defined(HERDLIFT_ROUTINE_LOOP) || (defined(__EMSCRIPTEN__) && !defined(__wasm_tail_call__))
#define PLATFORM_ROUTINE_SYMMETRIC_TRANSFER 0
#else
#define PLATFORM_ROUTINE_SYMMETRIC_TRANSFER 1
#endif

namespace platform::coro {
// What a handing-over awaiter's await_suspend returns: the next frame, or nothing when the
// scheduler's loop resumes it.
#if PLATFORM_ROUTINE_SYMMETRIC_TRANSFER
using Handoff = coroutine_handle<>;
#else
using Handoff = void;
#endif
}  // namespace platform::coro
