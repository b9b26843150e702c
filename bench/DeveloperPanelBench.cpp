// One frame of the developer panel over a level of 300 animals (each an object with one
// component of six settings): headless Dear ImGui, no renderer. Measured with the level open and
// its animals closed (300 names listed) and with every animal and component open too (every
// setting visited, most of them scrolled out of view). In steady state a frame must allocate nothing.
#include "AllocationReport.h"
#include "support/AllocationCounter.h"

#include "platform/app/DeveloperPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <vector>

namespace bench_probe {

class Animal final : public platform::Component {
public:
    float speed = 1.5f;
    std::int32_t value = 3;
    bool grabbable = true;
    platform::Vec3 offset{0, 1, 0};
    platform::Ref<platform::GameObject> home;
    std::vector<float> steps{0.25f, 0.5f, 1.0f};

    template <class V>
    static void Fields(V& v, Animal& c) {
        v("speed", c.speed);
        v("value", c.value);
        v("grabbable", c.grabbable);
        v("offset", c.offset);
        v("home", c.home);
        v("steps", c.steps);
    }
};
REGISTER_COMPONENT(Animal);

}  // namespace bench_probe

namespace {

using game::AllocationReport;

constexpr int ANIMALS = 300;
constexpr int WARM_UP_FRAMES = 10;

void BM_DeveloperPanelFrame(benchmark::State& state) {
    const bool open = state.range(0) != 0;
    platform::Engine engine;
    platform::GameObject& level = engine.GetScene().CreateObject("Level");
    std::vector<platform::GameObject*> animals;
    for (int i = 0; i < ANIMALS; ++i) {
        platform::GameObject& animal = engine.GetScene().CreateObject("Hen", &level.GetTransform());
        animal.AddComponent<bench_probe::Animal>().home = level;
        animals.push_back(&animal);
    }

    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(platform::Screen::DEFAULT_WIDTH, platform::Screen::DEFAULT_HEIGHT);
    io.DeltaTime = platform::Time::HEADLESS_DELTA_TIME;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    platform::DeveloperPanel panel{engine};
    engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
    auto frame = [&] {  // the panel's part of a frame only
        ImGui::NewFrame();
        panel.Draw();
        ImGui::Render();
    };
    frame();
    // As if the nodes had been clicked open; the panel names them by address.
    ImGuiWindow& window = *ImGui::FindWindowByName(platform::DeveloperPanel::WINDOW_TITLE);
    auto under = [](ImGuiID node, const void* address) { return ImHashData(&address, sizeof address, node); };
    const ImGuiID levelNode = under(window.ID, &level);
    window.StateStorage.SetInt(levelNode, 1);
    if (open) {
        for (platform::GameObject* animal : animals) {
            const ImGuiID animalNode = under(levelNode, animal);
            window.StateStorage.SetInt(animalNode, 1);
            window.StateStorage.SetInt(under(animalNode, animal->Components()[1].get()), 1);
        }
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) frame();

    const auto before = AllocationCounter::Count();
    for (auto _ : state) frame();
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
    ImGui::DestroyContext(context);
}
BENCHMARK(BM_DeveloperPanelFrame)->ArgName("open")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return AllocationReport::RunBenchmarks(argc, argv); }
