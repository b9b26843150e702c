// The one place that names the compiler's coroutine support, so a port can map it elsewhere.
#pragma once

#include <coroutine>

namespace platform::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::coro
