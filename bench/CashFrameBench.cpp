// One frame of the economy at its busiest: the shipped main scene on the first farm with a full
// pile of 27 cash blocks (three layers of the 3 x 3 grid) resting beside the recycler, five
// blocks flying up the beam (one arrives every 0.2 s and another takes off in its place), five
// money popups rising and fading (each lives a second here), and the HUD following every gold
// change: the gold text, the four upgrade buttons' looks. The frame includes building its draw
// list, as the window does; headless, so not the drawing itself. In steady state a frame must
// allocate nothing, and a gold change must rewrite no text but the gold's. The same frame with
// no cash at all (argument 0) is the baseline the cash adds to.
#include "AllocationReport.h"
#include "ShippedData.h"
#include "support/AllocationCounter.h"

#include "core/pools/PoolController.h"
#include "game/GameStatsController.h"
#include "game/Level.h"
#include "game/LevelController.h"
#include "game/MainScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/PreferencesStore.h"
#include "platform/render/DrawList.h"
#include "platform/ui/TextLabel.h"
#include "presentation/MoneyPopup.h"
#include "presentation/UIController.h"
#include "saucer/Saucer.h"
#include "saucer/SaucerRay.h"
#include "world/CashBlock.h"
#include "world/MoneyStack.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using game::AllocationReport;
using platform::Vec3;

constexpr int FIRST_FARM = 2;
constexpr int PILE = 27;
constexpr int FLYING = 5;
// A flight lasts a second: with five in the air one lands every 12 frames.
constexpr int FRAMES_BETWEEN_ARRIVALS = 12;
constexpr float POPUP_SECONDS = 1;
constexpr int BLOCK_VALUE = 5;
constexpr int WARM_UP_SECONDS = 3;
constexpr int TWEEN_RECORDS_AHEAD = 200;

// The level's own money stack.
game::MoneyStack* CurrentStack(const platform::Scene& scene) {
    for (const auto& object : scene.Objects())
        if (auto* stack = object->GetComponent<game::MoneyStack>(); stack && stack->InCurrentLevel()) return stack;
    return nullptr;
}

void BM_FrameOfAFullPileFlyingCashAndTheHud(benchmark::State& state) {
    const auto library = game::LoadBenchData(state);
    if (!library) return;
    auto preferences = platform::CreateMemoryPreferencesStore();
    preferences->SetInt(game::LevelController::CURRENT_LEVEL_INDEX_PREFS_KEY, FIRST_FARM);
    platform::Engine engine{std::move(preferences)};
    platform::Scene& scene = engine.GetScene();
    game::LoadMainScene(*library, scene);
    engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
    engine.Tweens().Reserve(TWEEN_RECORDS_AHEAD);

    game::MoneyStack* stack = CurrentStack(scene);
    auto* pools = D_Framework::PoolController::Instance();
    const game::UIController* hud = scene.FindComponent<game::UIController>();
    if (!stack || !pools || !hud) {
        state.SkipWithError("the shipped scene has no money stack, pools or HUD");
        return;
    }
    for (const auto& object : scene.Objects())
        if (auto* popup = object->GetComponent<game::MoneyPopup>()) {
            popup->transitionData.transitionDuration = POPUP_SECONDS;
            popup->fadeTransitionData.transitionDuration = POPUP_SECONDS;
        }
    const bool withCash = state.range(0) != 0;
    if (withCash)
        for (int i = 0; i < PILE; ++i) stack->GenerateItem(BLOCK_VALUE);

    // The saucer hovers away from the pile; the flying blocks take off just under it.
    game::SaucerRay& beam = *scene.FindComponent<game::Saucer>()->Ray();
    const Vec3 takeOff = beam.GetTransform().Root().Position() - Vec3{0, 2.5f, 0};
    auto launch = [&] {
        platform::GameObject* element = pools->GetPooledElement(D_Framework::PooledObjectType::CashBlock);
        if (!element) return;
        auto* block = element->GetComponent<game::CashBlock>();
        element->GetTransform().SetPosition(takeOff);
        block->SetPickupValue(BLOCK_VALUE);
        block->Interact(beam);
    };
    std::int64_t frameCount = 0;
    platform::DrawList list;
    auto frame = [&] {
        if (withCash && frameCount % FRAMES_BETWEEN_ARRIVALS == 0) launch();
        ++frameCount;
        engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
        engine.BuildDrawList(list);
    };
    // Five in the air, the pile at rest, the popups' tweens and the texts at their longest.
    for (int i = 0; i < WARM_UP_SECONDS * 60; ++i) frame();

    std::vector<const platform::TextLabel*> others;
    const platform::TextLabel* gold = hud->levelPanel.goldText.Get();
    for (const auto& object : scene.Objects())
        if (const auto* label = object->GetComponent<platform::TextLabel>();
            label && label != gold && !object->GetComponent<game::MoneyPopup>())
            others.push_back(label);
    const auto othersRevision = [&] {
        std::uint64_t sum = 0;
        for (const platform::TextLabel* label : others) sum += label->Revision();
        return sum;
    };
    const std::uint64_t othersBefore = othersRevision();
    const std::uint64_t goldBefore = gold ? gold->Revision() : 0;
    const std::int32_t paidBefore = game::GameStatsController::Instance()->statsState.goldCount;

    std::int64_t flying = 0, pile = 0, popups = 0;
    const auto before = AllocationCounter::Count();
    for (auto _ : state) {
        frame();
        state.PauseTiming();
        for (const auto& object : scene.Objects()) {
            if (!object->ActiveInHierarchy()) continue;
            if (const auto* block = object->GetComponent<game::CashBlock>()) ++(block->IsCollecting() ? flying : pile);
            if (object->GetComponent<game::MoneyPopup>()) ++popups;
        }
        state.ResumeTiming();
    }
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
    const std::int32_t goldChanges =
        (game::GameStatsController::Instance()->statsState.goldCount - paidBefore) / BLOCK_VALUE;
    state.counters["flying"] = benchmark::Counter(static_cast<double>(flying), benchmark::Counter::kAvgIterations);
    state.counters["pile"] = benchmark::Counter(static_cast<double>(pile), benchmark::Counter::kAvgIterations);
    state.counters["popups"] = benchmark::Counter(static_cast<double>(popups), benchmark::Counter::kAvgIterations);
    state.counters["goldChanges"] = goldChanges;
    state.counters["goldTextLayouts"] = static_cast<double>((gold ? gold->Revision() : 0) - goldBefore);
    state.counters["otherTextLayouts"] = static_cast<double>(othersRevision() - othersBefore);
    if (othersRevision() != othersBefore) state.SkipWithError("a gold change rewrote a text that did not change");
}
BENCHMARK(BM_FrameOfAFullPileFlyingCashAndTheHud)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return AllocationReport::RunBenchmarks(argc, argv); }
