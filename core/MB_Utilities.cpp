#include "core/MB_Utilities.h"

#include "platform/core/ClassState.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

#include <utility>

namespace D_Framework {

std::map<std::int32_t, platform::RoutineHandle> MB_Utilities::coroutineDictionary;

// The ids name routines of one engine; the next engine starts with all of them free.
const bool MB_Utilities::classStateResets = (platform::ClassState::OnReset(&MB_Utilities::ResetClassState), true);

void MB_Utilities::ResetClassState() { coroutineDictionary.clear(); }

platform::RoutineHandle MB_Utilities::StartHostCoroutine(platform::Routine routine) {
    MB_Utilities* host = Instance();
    if (!host) return {};  // the host is gone at the end of the run: nobody would resume it
    return host->StartCoroutine(std::move(routine));
}

void MB_Utilities::StopHostCoroutine(platform::RoutineHandle coroutine) {
    if (MB_Utilities* host = Instance()) host->StopCoroutine(coroutine);
}

void MB_Utilities::StartHostCoroutine(platform::Routine routine, std::int32_t& coroutineId) {
    coroutineId = -1;
    MB_Utilities* host = Instance();
    if (!host) return;
    // The keys are sorted, so the first key that differs from its position marks the smallest free id.
    std::int32_t freeId = 0;
    for (const auto& entry : coroutineDictionary) {
        if (entry.first != freeId) break;
        ++freeId;
    }
    if (freeId >= MAX_ROUTINE_COUNT) return;

    platform::Log::Info("Started coroutine with id {0}", freeId);
    coroutineId = freeId;
    // The id is taken before the first step runs: a routine that starts another one under an id
    // in its first step must not be given the same id.
    coroutineDictionary[freeId] = {};
    const platform::RoutineHandle handle = host->StartCoroutine(std::move(routine));
    if (const auto entry = coroutineDictionary.find(freeId); entry != coroutineDictionary.end()) entry->second = handle;
}

void MB_Utilities::StopHostCoroutine(std::int32_t id) {
    const auto entry = coroutineDictionary.find(id);
    if (entry == coroutineDictionary.end()) return;
    platform::Log::Info("Stopped coroutine with id {0}", id);
    const platform::RoutineHandle handle = entry->second;
    coroutineDictionary.erase(entry);
    StopHostCoroutine(handle);
}

platform::RoutineHandle MB_Utilities::ExecuteWhen(Condition condition, Action action) {
    MB_Utilities* host = Instance();
    if (!host) return {};
    return host->StartCoroutine(host->ExecuteWhenStep(std::move(condition), std::move(action)));
}

platform::RoutineHandle MB_Utilities::Execute(float delay, Action coroutineAction) {
    return StartHostCoroutine(ExecuteAfter(delay, std::move(coroutineAction)));
}

platform::Routine MB_Utilities::ExecuteWhenStep(Condition condition, Action action) {
    // One budget for every chain of the run, never refilled: a condition that holds frame after
    // frame cannot keep a chain alive for ever.
    if (++emergency >= EMERGENCY_ITERATION_COUNT) {
        platform::Log::Error("Emergency");
        co_return;
    }
    while (!condition()) co_await platform::NextFrame{};
    action();
    co_await platform::WaitForEndOfFrame{};
    // FIX: the next step tests the condition from the next frame on. Testing it right after the
    // end of this frame would find a "went down this frame" condition still true and run the
    // action twice for one press.
    co_await platform::NextFrame{};
    co_await ExecuteWhenStep(std::move(condition), std::move(action));
}

platform::Routine MB_Utilities::ExecuteAfter(float delay, Action coroutineAction) {
    // A wait of its own rather than a shared one: callers pass any delay (random ones too), and
    // the shared cache never gives an entry back.
    co_await platform::WaitForSeconds{delay};
    coroutineAction();
}

REGISTER_COMPONENT(MB_Utilities);

}  // namespace D_Framework
