// The event bus: raising an event to one and to eight listeners, plain ones and components whose
// handle is checked before every call (it must allocate nothing), and registering and removing a
// listener (which copies the list, and so may allocate).
#include "AllocationReport.h"
#include "support/AllocationCounter.h"

#include "core/events/EventController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using D_Framework::Events::D_EventHandler;
using D_Framework::Events::EventController;
using D_Framework::Events::EventPayload;
using D_Framework::Events::LevelProgressChangedData;
using D_Framework::Events::ObservedEventType;
using game::AllocationReport;

// Raised before the counter is read, so whatever the first events set up once stays out of the
// measured count.
constexpr int WARM_UP_EVENTS = 16;
constexpr int BYSTANDER_COUNT = 4;  // other listeners on the list a listener joins and leaves

// A listener as the game writes them: a member function that reads the kind it expects.
struct ProgressListener {
    // Sixty-four bits because the measured events carry 1, 2, 3 and so on: their sum passes the
    // 32-bit range at the 65,536th event.
    std::int64_t seen = 0;
    // Bound to this object's own address at construction. A copied or moved listener would carry a
    // handler that still names the old object, so a listener has to stay where it was built once
    // registered.
    D_EventHandler handler{this, &ProgressListener::OnProgressChanged};
    void OnProgressChanged(const EventPayload& payload) {
        // get_if yields null when the payload holds another kind, so such an event leaves the sum
        // as it was.
        if (const auto* data = std::get_if<LevelProgressChangedData>(&payload)) seen += data->currentProgress;
    }
};

struct InputListener {
    float seen = 0;
    D_EventHandler handler{this, &InputListener::OnInputCommencing};
    void OnInputCommencing(const EventPayload& payload) {
        if (const auto* direction = std::get_if<platform::Vec2>(&payload)) seen += direction->x;
    }
};

// The same listener as a component, the way the game's listeners are: an engine object, so each
// call first checks that it is still alive.
class InputComponent : public platform::Component {
public:
    float seen = 0;
    // Public so that the benchmark can register it, while the method it calls stays private: the
    // member pointer is formed inside the class, where access is allowed.
    D_EventHandler handler{this, &InputComponent::OnInputCommencing};

private:
    void OnInputCommencing(const EventPayload& payload) {
        if (const auto* direction = std::get_if<platform::Vec2>(&payload)) seen += direction->x;
    }
};

// The vector never grows after this, which matters: the handlers point at its elements.
template <class Listener>
std::vector<Listener> Listen(ObservedEventType type, int count) {
    // Builds all the elements in place, so each handler is bound to its final address before the
    // loop below registers it.
    std::vector<Listener> listeners(static_cast<std::size_t>(count));
    for (Listener& listener : listeners) EventController::AddListener(type, listener.handler);
    // Returning the local either builds it directly in the caller or moves it. Both keep the same
    // heap buffer, so the registered addresses stay good; a copy would not.
    return listeners;
}

void BM_TriggerLevelProgressChanged(benchmark::State& state) {
    platform::Engine engine;
    auto listeners =
        Listen<ProgressListener>(ObservedEventType::LevelProgressChanged, static_cast<int>(state.range(0)));
    for (int i = 0; i < WARM_UP_EVENTS; ++i)
        EventController::TriggerEvent(ObservedEventType::LevelProgressChanged, LevelProgressChangedData{i, 100});

    // Read after registration and warm-up, so that only the measured loop lies between this
    // reading and the report.
    const auto before = AllocationCounter::Count();
    std::int32_t progress = 0;
    for (auto _ : state) {
        // The increment comes first, so the measured values start at 1 and climb past the constant
        // 100 beside them; the listeners read only the first field.
        EventController::TriggerEvent(ObservedEventType::LevelProgressChanged,
                                      LevelProgressChangedData{++progress, 100});
    }
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
    // Using the sums after the loop keeps the compiler from discarding the additions as dead work.
    // It comes after the report, outside the count.
    for (const auto& listener : listeners) benchmark::DoNotOptimize(listener.seen);
}
BENCHMARK(BM_TriggerLevelProgressChanged)->ArgName("listeners")->Arg(1)->Arg(8);

void BM_TriggerInputCommencing(benchmark::State& state) {
    platform::Engine engine;
    auto listeners = Listen<InputListener>(ObservedEventType::InputCommencing, static_cast<int>(state.range(0)));
    for (int i = 0; i < WARM_UP_EVENTS; ++i)
        EventController::TriggerEvent(ObservedEventType::InputCommencing, platform::Vec2{0.5f, -0.5f});

    const auto before = AllocationCounter::Count();
    float x = 0;
    for (auto _ : state) {
        // Quarter steps are exact in a float until x reaches 4,194,304, after 16,777,216 events.
        // From there the addition rounds back to the same value, and the work per event stays the
        // same.
        x += 0.25f;
        EventController::TriggerEvent(ObservedEventType::InputCommencing, platform::Vec2{x, 1.0f});
    }
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
    for (const auto& listener : listeners) benchmark::DoNotOptimize(listener.seen);
}
BENCHMARK(BM_TriggerInputCommencing)->ArgName("listeners")->Arg(1)->Arg(8);

void BM_TriggerInputCommencingToComponents(benchmark::State& state) {
    platform::Engine engine;
    // Holds pointers, so it may grow while listeners are being registered: the components
    // themselves do not move with it, unlike the elements of the vector in Listen.
    std::vector<InputComponent*> listeners;
    for (int i = 0; i < state.range(0); ++i) {
        auto& listener = engine.GetScene().CreateObject("Listener").AddComponent<InputComponent>();
        EventController::AddListener(ObservedEventType::InputCommencing, listener.handler);
        listeners.push_back(&listener);
    }
    for (int i = 0; i < WARM_UP_EVENTS; ++i)
        EventController::TriggerEvent(ObservedEventType::InputCommencing, platform::Vec2{0.5f, -0.5f});

    const auto before = AllocationCounter::Count();
    float x = 0;
    for (auto _ : state) {
        x += 0.25f;
        EventController::TriggerEvent(ObservedEventType::InputCommencing, platform::Vec2{x, 1.0f});
    }
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
    for (const auto* listener : listeners) benchmark::DoNotOptimize(listener->seen);
}
BENCHMARK(BM_TriggerInputCommencingToComponents)->ArgName("listeners")->Arg(1)->Arg(8);

void BM_AddThenRemoveListener(benchmark::State& state) {
    platform::Engine engine;
    auto bystanders = Listen<ProgressListener>(ObservedEventType::LevelProgressChanged, BYSTANDER_COUNT);
    ProgressListener joining;
    // One unmeasured round of joining and leaving, which puts the list back to the bystanders
    // alone before counting starts.
    EventController::AddListener(ObservedEventType::LevelProgressChanged, joining.handler);
    EventController::RemoveListener(ObservedEventType::LevelProgressChanged, joining.handler);

    const auto before = AllocationCounter::Count();
    for (auto _ : state) {
        // The pair restores the list, so each iteration starts from the same 4 listeners, goes to
        // 5 and returns to 4. Without the removal the list would grow and later iterations would
        // measure something else.
        EventController::AddListener(ObservedEventType::LevelProgressChanged, joining.handler);
        EventController::RemoveListener(ObservedEventType::LevelProgressChanged, joining.handler);
    }
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::MAY_ALLOCATE);
}
// Takes no argument, as the list's length is fixed; the time reported is for one addition and one
// removal together.
BENCHMARK(BM_AddThenRemoveListener);

}  // namespace

int main(int argc, char** argv) { return AllocationReport::RunBenchmarks(argc, argv); }
