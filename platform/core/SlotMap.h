// SlotMap<T, Handle>: a table of values reached through small handles, a slot and a generation,
// that read as empty once their entry is erased. The engine's objects, routines, tweens and
// physics records each live in one.
//
// - Insert takes the slot freed last, else the lowest one never used, and returns its handle.
//   Get answers a handle with its value, or with null once that entry was erased.
// - Erase moves the slot's generation on, so that no handle of the old entry matches again, and
//   frees the slot. A slot whose generation reaches its highest value is retired instead of
//   freed: wrapping round would let a handle of long ago answer again. Neither 0 nor the highest
//   generation is ever handed out, so a default handle is always empty, and the generation of a
//   free or retired slot matches no handle given so far: Get compares generations alone, on
//   every lookup of the engine. (So handles come from Insert only; one made up by hand may name
//   the next entry of a free slot.)
// - A slot's value is made once, with the slot, and kept while the slot is free: Insert hands it
//   out as its last user left it, so that storage it holds (lists, paths) is used again. Users
//   clear what must not carry over to the next entry.
// - Values never move: slots live in blocks that stay where they are, so a reference to a value
//   stays good while the map lives, also across inserts made while that value is in use.
// - Only adding a block takes memory (Reserve adds them ahead); reuse allocates nothing.
// - Walking the map visits the live entries in slot order. Entries may be erased and inserted
//   during the walk: an erased entry not yet reached is skipped, an inserted one is visited when
//   its slot lies ahead.
//
// Handle is a struct of a `std::uint32_t slot` and an unsigned `generation`, so that every table
// has a handle type of its own; the width of the generation sets how often a slot can be reused
// before it retires.
#pragma once

#include "platform/core/Assert.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

namespace platform {

// The handle of tables that need no type of their own.
struct SlotHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 never names a live entry
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(SlotHandle, SlotHandle) = default;
};

template <class T, class Handle = SlotHandle>
class SlotMap {
    using Generation = decltype(Handle{}.generation);
    static_assert(std::is_same_v<decltype(Handle{}.slot), std::uint32_t>, "a handle's slot is a std::uint32_t");
    static_assert(std::is_unsigned_v<Generation>, "a handle's generation is unsigned");
    struct Slot;

public:
    static constexpr std::size_t BLOCK_SIZE = 256;

    // One live entry, as a walk sees it.
    struct Entry {
        Handle handle;
        T& value;
    };
    struct End {};
    class Iterator {
    public:
        Entry operator*() const { return {Handle{index_, slot_->generation}, slot_->value}; }
        Iterator& operator++() {
            ++index_;
            ++slot_;
            SkipFree();
            return *this;
        }
        bool operator==(End) const { return slot_ == nullptr; }

    private:
        friend class SlotMap;
        explicit Iterator(SlotMap& map) : map_(&map) { SkipFree(); }
        void SkipFree() {
            for (;; ++index_, ++slot_) {
                if (index_ == stop_ && !Refill()) return;
                if (slot_->live) return;
            }
        }
        // At the end of a block, or of the slots handed out as far as the walk knows: goes on in
        // the next block, or in this one when inserts have handed out more slots since.
        bool Refill() {
            const std::uint32_t used = map_->used_;
            if (index_ >= used) {
                slot_ = nullptr;
                return false;
            }
            slot_ = &map_->At(index_);
            stop_ = std::min(used, static_cast<std::uint32_t>((index_ / BLOCK_SIZE + 1) * BLOCK_SIZE));
            return true;
        }

        SlotMap* map_;
        std::uint32_t index_ = 0;
        std::uint32_t stop_ = 0;  // where the slots of this block that the walk knows of end
        Slot* slot_ = nullptr;
    };

    SlotMap() = default;
    SlotMap(const SlotMap&) = delete;
    SlotMap& operator=(const SlotMap&) = delete;

    Handle Insert() {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            if (used_ == Capacity()) AddBlock();
            index = used_++;
        }
        Slot& slot = At(index);
        PLATFORM_ASSERT(!slot.live, "a free slot holds no entry");
        PLATFORM_ASSERT(slot.generation != 0 && slot.generation != std::numeric_limits<Generation>::max(),
                        "neither 0 nor the highest generation is handed out");
        slot.live = true;
        ++size_;
        return Handle{index, slot.generation};
    }

    // Ends the entry; false (and nothing changes) when the handle was empty or stale already.
    bool Erase(Handle handle) {
        if (!Get(handle)) return false;
        Slot& slot = At(handle.slot);
        PLATFORM_ASSERT(slot.live && size_ > 0, "a handle that matches names a live entry");
        slot.live = false;
        --size_;
        if (++slot.generation == std::numeric_limits<Generation>::max()) return true;  // retired
        free_.push_back(handle.slot);
        return true;
    }

    T* Get(Handle handle) {
        if (handle.slot >= used_) return nullptr;
        Slot& slot = At(handle.slot);
        if (slot.generation != handle.generation) return nullptr;
        PLATFORM_ASSERT(slot.live, "a free or retired slot's generation matches no handle given out");
        return &slot.value;
    }
    const T* Get(Handle handle) const { return const_cast<SlotMap*>(this)->Get(handle); }

    // The handle of the live entry in a slot, or an empty handle.
    Handle HandleAt(std::uint32_t index) const {
        if (index >= used_ || !At(index).live) return Handle{};
        return Handle{index, At(index).generation};
    }

    // A slot's value, live or free, for tables whose records refer to each other by slot. The
    // slot must have been handed out once.
    T& operator[](std::uint32_t index) { return At(index).value; }
    const T& operator[](std::uint32_t index) const { return At(index).value; }

    // Live entries.
    std::size_t Size() const { return size_; }
    // Makes room for this many entries at once, so that inserting them allocates nothing.
    void Reserve(std::size_t count) {
        while (Capacity() < count) AddBlock();
    }

    Iterator begin() { return Iterator(*this); }
    End end() { return {}; }

private:
    struct Slot {
        Generation generation = 1;
        bool live = false;
        T value{};
    };

    std::size_t Capacity() const { return blocks_.size() * BLOCK_SIZE; }
    Slot& At(std::uint32_t index) { return blocks_[index / BLOCK_SIZE][index % BLOCK_SIZE]; }
    const Slot& At(std::uint32_t index) const { return blocks_[index / BLOCK_SIZE][index % BLOCK_SIZE]; }
    void AddBlock() {
        blocks_.push_back(std::make_unique<Slot[]>(BLOCK_SIZE));
        free_.reserve(Capacity());  // so that Erase never allocates
    }

    std::vector<std::unique_ptr<Slot[]>> blocks_;
    std::vector<std::uint32_t> free_;  // freed slots, the one freed last at the back
    std::uint32_t used_ = 0;           // slots below this one were handed out at least once
    std::size_t size_ = 0;
};

}  // namespace platform
