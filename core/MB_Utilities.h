// MB_Utilities: the routine host. Runs routines for code that has no component of its own, or
// whose routines must outlive the one that asked, optionally under a small numeric id; and offers
// two ready-made routines: an action after a delay, and an action each time a condition holds.
// The routines belong to the host, so they keep running when their requester is gone.
#pragma once

#include "core/Singleton.h"
#include "platform/routine/Routine.h"

#include <cstdint>
#include <functional>
#include <map>

namespace D_Framework {

class MB_Utilities final : public Singleton<MB_Utilities> {
public:
    static constexpr std::int32_t MAX_ROUTINE_COUNT = 1000;
    static constexpr std::int32_t EMERGENCY_ITERATION_COUNT = 75;

    using Action = std::function<void()>;
    using Condition = std::function<bool()>;

    // Runs the routine on the host (its first step inside this call).
    static platform::RoutineHandle StartHostCoroutine(platform::Routine routine);
    static void StopHostCoroutine(platform::RoutineHandle coroutine);
    // Runs the routine under the smallest free id from 0 up; coroutineId is -1, and nothing
    // starts, when all MAX_ROUTINE_COUNT ids are taken. The id stays taken until
    // StopHostCoroutine(id), even when the routine ends by itself.
    static void StartHostCoroutine(platform::Routine routine, std::int32_t& coroutineId);
    // Stops the routine of that id and frees the id; an id not in use is ignored.
    static void StopHostCoroutine(std::int32_t id);

    // Calls the action each frame in which the condition holds, one chain step per call. All
    // chains share one budget of EMERGENCY_ITERATION_COUNT - 1 steps for the whole run; past it
    // a step logs "Emergency" and the chain ends. The handle stops the whole chain.
    static platform::RoutineHandle ExecuteWhen(Condition condition, Action action);
    // Calls the action once, `delay` seconds from now, unless the handle is stopped first.
    static platform::RoutineHandle Execute(float delay, Action coroutineAction);

private:
    platform::Routine ExecuteWhenStep(Condition condition, Action action);
    static platform::Routine ExecuteAfter(float delay, Action coroutineAction);

    static void ResetClassState();

    static std::map<std::int32_t, platform::RoutineHandle> coroutineDictionary;
    static const bool classStateResets;

    std::int32_t emergency = 0;
};

}  // namespace D_Framework
