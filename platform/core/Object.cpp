#include "platform/core/Object.h"

#include "platform/core/SlotMap.h"

namespace platform {
namespace {

// The table is process-wide so that handles stay safe across engines in one run.
SlotMap<Object*, ObjectHandle>& Table() {
    static SlotMap<Object*, ObjectHandle> table;
    return table;
}

}  // namespace

Object::Object() : handle_(Table().Insert()) { *Table().Get(handle_) = this; }

Object::~Object() { Table().Erase(handle_); }

Object* Object::Lookup(ObjectHandle handle) {
    Object* const* object = Table().Get(handle);
    return object ? *object : nullptr;
}

}  // namespace platform
