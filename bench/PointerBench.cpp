// One frame of pointer routing over a canvas of 200 elements: a press (the walk that finds the
// topmost element under the pointer), a drag to the pressed element and a release with its
// click check (a second walk). In steady state a frame must allocate nothing.
#include "AllocationReport.h"
#include "support/AllocationCounter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using game::AllocationReport;

constexpr int WARM_UP_FRAMES = 10;
constexpr int COLUMNS = 10;
constexpr int ROWS = 10;  // rows of buttons; each button carries an icon, so 2 elements a cell

struct ClickCounter {
    std::int64_t clicks = 0;
    void Count() { ++clicks; }
};

void BM_PointerFrameOver200Elements(benchmark::State& state) {
    platform::Engine engine;
    platform::Scene& scene = engine.GetScene();
    platform::GameObject& canvas = scene.CreateObject("canvas");
    canvas.AddComponent<platform::Canvas>();
    ClickCounter counter;
    const platform::Vec2 cell{1080.0f / COLUMNS, 1920.0f / ROWS};
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            platform::GameObject& button =
                scene.CreateObject("button " + std::to_string(row * COLUMNS + column), &canvas.GetTransform());
            auto& rect = button.AddComponent<platform::RectTransform>();
            rect.SetAnchorMin({0, 0});
            rect.SetAnchorMax({0, 0});
            rect.SetPivot({0, 0});
            rect.SetAnchoredPosition({cell.x * static_cast<float>(column), cell.y * static_cast<float>(row)});
            rect.SetSizeDelta(cell);
            button.AddComponent<platform::Image>();
            button.AddComponent<platform::Button>().OnClick.Add({&counter, &ClickCounter::Count});
            platform::GameObject& icon = scene.CreateObject("icon", &button.GetTransform());
            icon.AddComponent<platform::RectTransform>().SetSizeDelta(cell * 0.5f);
            icon.AddComponent<platform::Image>();
        }
    }
    platform::Input& input = engine.GetInput();
    const platform::Vec2 at{243, 432};  // amid a cell (54x96 pixels), away from its neighbours
    auto frame = [&] {
        input.QueuePress(at);
        input.QueueMove(at + platform::Vec2{2, 1});
        input.QueueRelease();
        engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
    };
    for (int i = 0; i < WARM_UP_FRAMES; ++i) frame();

    const auto before = AllocationCounter::Count();
    for (auto _ : state) frame();
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
    if (counter.clicks == 0) state.SkipWithError("the presses never reached a button");
}
BENCHMARK(BM_PointerFrameOver200Elements)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return AllocationReport::RunBenchmarks(argc, argv); }
