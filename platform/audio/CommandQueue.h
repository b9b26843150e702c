// CommandQueue: a fixed ring of commands from one writer thread to one reader thread, without
// locks or allocation: the game hands the mixer its commands through one, and the mixer takes
// them on the audio device's thread. A full queue refuses the command.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform {

template <class T, std::size_t N>
class CommandQueue {
    static_assert((N & (N - 1)) == 0, "the capacity is a power of two");

public:
    // Writer only. False when full.
    bool Push(const T& command) {
        const std::uint32_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == N) return false;
        slots_[tail & (N - 1)] = command;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }
    // Reader only. False when empty.
    bool Pop(T& command) {
        const std::uint32_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return false;
        command = slots_[head & (N - 1)];
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<T, N> slots_{};
    alignas(64) std::atomic<std::uint32_t> head_{0};
    alignas(64) std::atomic<std::uint32_t> tail_{0};
};

}  // namespace platform
