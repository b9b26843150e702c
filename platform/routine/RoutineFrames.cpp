#include "platform/routine/RoutineFrames.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own interface: a kept frame stays poisoned until it is handed out again,
// so a routine that touches a frame after its end is still caught.
extern "C" void __asan_poison_memory_region(void const volatile* address, std::size_t size);
extern "C" void __asan_unpoison_memory_region(void const volatile* address, std::size_t size);
#endif

namespace platform::detail {
namespace {

// Frames are kept in classes of this many bytes: a frame of 130 bytes takes a 192-byte block.
constexpr std::size_t CLASS_BYTES = 64;
constexpr std::size_t CLASS_COUNT = MAX_KEPT_FRAME_BYTES / CLASS_BYTES;

void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    __asan_poison_memory_region(block, size);
#endif
}

void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    __asan_unpoison_memory_region(block, size);
#endif
}

class KeptFrames {
public:
    KeptFrames() = default;
    KeptFrames(const KeptFrames&) = delete;
    KeptFrames& operator=(const KeptFrames&) = delete;
    ~KeptFrames() {
        for (std::size_t sizeClass = 0; sizeClass < CLASS_COUNT; ++sizeClass)
            while (void* block = Take(sizeClass)) ::operator delete(block);
        closed_ = true;
    }

    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / CLASS_BYTES; }
    static std::size_t BlockBytes(std::size_t sizeClass) { return (sizeClass + 1) * CLASS_BYTES; }

    void* Take(std::size_t sizeClass) {
        FreeBlock* block = free_[sizeClass];
        if (!block) return nullptr;
        Unpoison(block, BlockBytes(sizeClass));
        free_[sizeClass] = block->next;
        return block;
    }

    void Keep(void* memory, std::size_t sizeClass) {
        // Frames freed while the thread ends, after the kept ones are gone, go straight back.
        if (closed_) {
            ::operator delete(memory);
            return;
        }
        free_[sizeClass] = new (memory) FreeBlock{free_[sizeClass]};
        Poison(memory, BlockBytes(sizeClass));
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    std::array<FreeBlock*, CLASS_COUNT> free_{};
    bool closed_ = false;
};

thread_local KeptFrames kept;

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    if (size > MAX_KEPT_FRAME_BYTES) return ::operator new(size);
    const std::size_t sizeClass = KeptFrames::ClassOf(size);
    if (void* block = kept.Take(sizeClass)) return block;
    return ::operator new(KeptFrames::BlockBytes(sizeClass));
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    if (size > MAX_KEPT_FRAME_BYTES) {
        ::operator delete(frame);
        return;
    }
    kept.Keep(frame, KeptFrames::ClassOf(size));
}

}  // namespace platform::detail
