/*
 * Replaces the global allocation operators of the whole program, so that requests made through new
 * are counted. The forms of new all end in Allocate, which adds to one shared counter, and the
 * forms of delete all end in Release. The counter only grows and ignores releases, so a caller
 * takes Count() before and after a piece of code and subtracts.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Relaxed atomics: a count is only compared with counts taken on its own thread, but helper
// threads of the libraries must not make the count a data race.
std::atomic<std::uint64_t> allocations{0};

// Makes one attempt and returns null on failure. Plain malloc is enough up to the default
// alignment; beyond it posix_memalign is used, which wants a power of two that is a multiple of
// the pointer size.
void* TryAllocate(std::size_t size, std::size_t alignment) {
    if (size == 0) size = 1;  // every successful new returns a distinct pointer
    if (alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) return std::malloc(size);
    void* memory = nullptr;
    if (alignment < sizeof(void*)) alignment = sizeof(void*);
    return posix_memalign(&memory, alignment, size) == 0 ? memory : nullptr;
}

// What the standard asks of the throwing forms: retry through the new-handler while there is one.
void* Allocate(std::size_t size, std::size_t alignment) {
    // Counted once per request and ahead of the loop, so retries add nothing and a request that
    // fails still counts.
    allocations.fetch_add(1, std::memory_order_relaxed);
    for (;;) {
        if (void* memory = TryAllocate(size, alignment)) return memory;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        // The handler has to free memory, throw, or remove or replace itself; one that just
        // returns is called again and again.
        handler();
    }
}

// Goes through Allocate so that the handler and the counter work here too. It catches everything,
// because a handler may throw any type and an exception leaving a noexcept function ends the
// program.
void* AllocateNoThrow(std::size_t size, std::size_t alignment) noexcept {
    try {
        return Allocate(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

// malloc and posix_memalign memory are both given back with free.
void Release(void* memory) noexcept { std::free(memory); }

constexpr std::size_t DEFAULT_ALIGNMENT = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

}  // namespace

void* operator new(std::size_t size) { return Allocate(size, DEFAULT_ALIGNMENT); }
void* operator new[](std::size_t size) { return Allocate(size, DEFAULT_ALIGNMENT); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size, DEFAULT_ALIGNMENT);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size, DEFAULT_ALIGNMENT);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size, static_cast<std::size_t>(alignment));
}

// All forms are replaced together, because memory from malloc must not reach another library's
// delete. The size and alignment arguments go unused, since free needs neither, and free accepts
// null just as delete must.
void operator delete(void* memory) noexcept { Release(memory); }
void operator delete[](void* memory) noexcept { Release(memory); }
void operator delete(void* memory, std::size_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { Release(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { Release(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { Release(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { Release(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { Release(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { Release(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { Release(memory); }

// Includes allocations made by other threads, so a difference is exact only while they allocate
// nothing.
std::uint64_t AllocationCounter::Count() { return allocations.load(std::memory_order_relaxed); }
