// Where routines keep their coroutine frames. Calling a routine allocates its frame and its end
// frees it, and routines start all through play (an area entered, a grab begun, a sale), so a
// freed frame is kept, by size, for the next routine of that size instead of going back to the
// heap. The frames kept grow to the most routines of one size alive at once and stay until their
// thread ends; routines run on one thread, so each thread keeps its own and nothing takes a lock.
#pragma once

#include <cstddef>

namespace platform::detail {

// Frames larger than this come from the heap every time; the game's routines are far smaller.
inline constexpr std::size_t MAX_KEPT_FRAME_BYTES = 4096;

void* AllocateRoutineFrame(std::size_t size);
// `size` is the one the frame was allocated with.
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;

}  // namespace platform::detail
