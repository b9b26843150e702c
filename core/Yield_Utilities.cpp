#include "core/Yield_Utilities.h"

#include "platform/core/ClassState.h"

#include <optional>
#include <unordered_map>

namespace D_Framework {
namespace {

constexpr std::size_t INITIAL_TIME_INTERVAL_CAPACITY = 100;

using TimeIntervalMap =
    std::unordered_map<float, platform::WaitForSeconds, Yield_Utilities::FloatComparer, Yield_Utilities::FloatComparer>;

// Class-level state. A map node never moves, so the references handed out stay valid until the
// next engine clears the cache (by then every routine of the old engine is gone).
struct WaitCache {
    TimeIntervalMap timeInterval = MakeTimeIntervals();
    std::optional<platform::WaitForEndOfFrame> endOfFrame;
    std::optional<platform::WaitForFixedUpdate> physicsStep;

    static TimeIntervalMap MakeTimeIntervals() {
        TimeIntervalMap map;
        map.reserve(INITIAL_TIME_INTERVAL_CAPACITY);
        return map;
    }
};

WaitCache& Cache() {
    static WaitCache cache;
    return cache;
}

const bool cacheResets = (platform::ClassState::OnReset([] { Cache() = WaitCache{}; }), true);

}  // namespace

const platform::WaitForEndOfFrame& Yield_Utilities::EndOfFrame() {
    auto& endOfFrame = Cache().endOfFrame;
    if (!endOfFrame) endOfFrame.emplace();
    return *endOfFrame;
}

const platform::WaitForFixedUpdate& Yield_Utilities::PhysicsStep() {
    auto& physicsStep = Cache().physicsStep;
    if (!physicsStep) physicsStep.emplace();
    return *physicsStep;
}

const platform::WaitForSeconds& Yield_Utilities::Get(float seconds) {
    auto& timeInterval = Cache().timeInterval;
    if (const auto found = timeInterval.find(seconds); found != timeInterval.end()) return found->second;
    return timeInterval.emplace(seconds, platform::WaitForSeconds{seconds}).first->second;
}

}  // namespace D_Framework
