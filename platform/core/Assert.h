// PLATFORM_ASSERT(condition, message): stops the run, naming the broken rule and where, when an
// invariant the code relies on does not hold, which only a bug can cause. Checked in debug builds
// and in the sanitizer build (PLATFORM_CHECKS); compiled away elsewhere, so it may sit on the
// hottest paths. Bad input is never asserted: it gets a clear error instead.
#pragma once

#include <cstdio>
#include <cstdlib>

#if !defined(NDEBUG) || defined(PLATFORM_CHECKS)
#define PLATFORM_ASSERTS_ON 1
#else
#define PLATFORM_ASSERTS_ON 0
#endif

namespace platform::detail {

[[noreturn]] inline void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken invariant: %s (%s)\n", file, line, message, condition);
    std::abort();
}

}  // namespace platform::detail

#if PLATFORM_ASSERTS_ON
#define PLATFORM_ASSERT(condition, message) \
    ((condition) ? void(0) : ::platform::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#else
#define PLATFORM_ASSERT(condition, message) ((void)0)
#endif
