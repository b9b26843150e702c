// AllocationCounter: counts every heap allocation of the executable it is linked into, so that a
// test or a benchmark of a per-frame path can prove that its steady state allocates nothing.
// AllocationCounter.cpp replaces the global operator new and delete (every form), so counting
// needs no set-up. Because the replacement holds for the whole executable, it is a library of its
// own (herdlift_allocation_counter), linked only into the executables that count:
//
//   warm up (first frames, first dispatch, ...)
//   const auto before = AllocationCounter::Count();
//   ... the steady state ...
//   EXPECT_EQ(AllocationCounter::Count() - before, 0u);
#pragma once

#include <cstdint>

class AllocationCounter {
public:
    // Allocations made so far by the whole program, on any thread.
    static std::uint64_t Count();
};
