#include "platform/core/Object.h"

#include <vector>

namespace platform {
namespace {

// Slots are reused; a slot's generation grows on every release, so old handles never match a
// newer object. The table is process-wide so that handles stay safe across engines in one run.
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct ObjectTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: default handles point there
    std::vector<std::uint32_t> free;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() {
    auto& table = Table();
    std::uint32_t slot;
    if (!table.free.empty()) {
        slot = table.free.back();
        table.free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back({});
    }
    table.slots[slot].object = this;
    handle_ = {slot, table.slots[slot].generation};
}

Object::~Object() {
    auto& table = Table();
    Slot& slot = table.slots[handle_.slot];
    slot.object = nullptr;
    ++slot.generation;
    table.free.push_back(handle_.slot);
}

Object* Object::Lookup(ObjectHandle handle) {
    const auto& slots = Table().slots;
    if (handle.slot >= slots.size()) return nullptr;
    const Slot& slot = slots[handle.slot];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

}  // namespace platform
