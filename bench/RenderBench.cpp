// One rendered frame of a level with 300 animals, each built from six meshes as the level data
// builds them (body, head, four legs), with blob shadows, a few buildings, fill rings on the
// ground and a HUD of images and texts, drawn offscreen at the phone's 540x960 under Mesa's
// software renderer (llvmpipe), as the screenshots are. Reports the draw calls a frame takes:
// instancing keeps them to a handful however many animals there are.
//
// The allocation count covers the whole process, the OpenGL driver's own allocations included;
// the second benchmark does the frame's share that is ours alone without GL (the scene turned
// into a draw list and cut into batches) and fails when a steady frame of it allocates.
#include "AllocationReport.h"
#include "support/AllocationCounter.h"

#include "platform/app/GlWindow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawBatches.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <string>

namespace {

using game::AllocationReport;
using namespace platform;

constexpr int ANIMALS = 300;  // the rendered frame's herd; the draw list also takes 1,000
constexpr int COLUMNS = 15;
constexpr float SPACING = 1.6f;
constexpr int WARM_UP_FRAMES = 5;

MeshRenderer& AddMesh(Scene& scene, Transform* parent, MeshShape shape, Vec3 position, Vec3 size, ColorRGBA color,
                      bool shadow = false) {
    GameObject& object = scene.CreateObject("part", parent);
    object.GetTransform().SetLocalPosition(position);
    auto& mesh = object.AddComponent<MeshRenderer>();
    mesh.shape = shape;
    mesh.size = size;
    mesh.castShadow = shadow;
    mesh.GetMaterial().color = color;
    return mesh;
}

void BuildLevel(Engine& engine, int animals = ANIMALS) {
    Scene& scene = engine.GetScene();
    GameObject& camera = scene.CreateObject("Main Camera");
    camera.GetTransform().SetPosition({0, 18, -14});
    camera.GetTransform().SetEulerAngles({48, 0, 0});
    camera.AddComponent<Camera>().fieldOfView = 55;
    auto& ground = AddMesh(scene, nullptr, MeshShape::Plane, {0, 0, 10}, {40, 1, 60}, {0.45f, 0.78f, 0.35f, 1});
    ground.GetMaterial().texture = "Grass";
    for (int i = 0; i < animals; ++i) {
        GameObject& animal = scene.CreateObject("animal " + std::to_string(i));
        animal.GetTransform().SetPosition({(static_cast<float>(i % COLUMNS) - COLUMNS / 2.0f) * SPACING, 0,
                                           static_cast<float>(i / COLUMNS) * SPACING});
        animal.GetTransform().SetEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
        const ColorRGBA coat = i % 3 == 0 ? ColorRGBA{0.95f, 0.95f, 0.92f, 1} : ColorRGBA{0.6f, 0.4f, 0.25f, 1};
        Transform* root = &animal.GetTransform();
        AddMesh(scene, root, MeshShape::Box, {0, 0.6f, 0}, {0.7f, 0.5f, 1.0f}, coat, true);
        AddMesh(scene, root, MeshShape::Box, {0, 0.95f, 0.55f}, {0.4f, 0.4f, 0.4f}, coat);
        for (int leg = 0; leg < 4; ++leg)
            AddMesh(scene, root, MeshShape::Cylinder, {leg % 2 ? 0.25f : -0.25f, 0.2f, leg / 2 ? 0.35f : -0.35f},
                    {0.14f, 0.4f, 0.14f}, {0.3f, 0.25f, 0.2f, 1});
    }
    for (int i = 0; i < 3; ++i) {
        auto& barn = AddMesh(scene, nullptr, MeshShape::Box, {-12.0f + 12 * i, 1.2f, 28}, {3, 2.4f, 3},
                             {0.8f, 0.2f, 0.15f, 1}, true);
        barn.GetMaterial().texture = "Planks";
        GameObject& ring = scene.CreateObject("area");
        ring.GetTransform().SetPosition({-8.0f + 8 * i, 0.01f, -4});
        auto& sprite = ring.AddComponent<SpriteRenderer>();
        sprite.size = {3, 3};
        sprite.GetMaterial().shader = "FillRing";
        sprite.GetMaterial().SetFloat("_Arc1", 120.0f * i);
    }
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 6; ++i) {
        GameObject& element = scene.CreateObject("element", &canvas.GetTransform());
        auto& rect = element.AddComponent<RectTransform>();
        rect.SetAnchoredPosition({-300.0f + 120 * i, 800});
        rect.SetSizeDelta({110, 110});
        auto& image = element.AddComponent<Image>();
        image.sprite = "RoundedRect";
        image.SetColor({0.1f, 0.12f, 0.2f, 0.7f});
        GameObject& text = scene.CreateObject("text", &element.GetTransform());
        text.AddComponent<RectTransform>();
        text.AddComponent<TextLabel>().SetText(std::to_string(i * 250));
    }
}

void BM_RenderedFrameOfAHerd(benchmark::State& state) {
    const GlWindow window(GlWindow::Kind::Offscreen, {540, 960}, "bench");
    Engine engine;
    BuildLevel(engine);
    DrawList list;
    GlRenderer renderer;
    const GlFramebuffer target(engine.GetScreen().width, engine.GetScreen().height);
    const auto frame = [&] {
        target.Bind();
        engine.BuildDrawList(list);
        renderer.Render(list, target.Width(), target.Height());
        glFinish();  // the software renderer draws in threads of its own: wait for the picture
    };
    for (int i = 0; i < WARM_UP_FRAMES; ++i) frame();
    const auto before = AllocationCounter::Count();
    for (auto _ : state) frame();
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::MAY_ALLOCATE);
    const RenderStats& stats = renderer.LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["meshes"] = stats.meshes;
    state.counters["sprites"] = stats.sprites;
    state.counters["canvas_elements"] = stats.canvasElements;
}
BENCHMARK(BM_RenderedFrameOfAHerd)->Unit(benchmark::kMillisecond);

void BM_DrawListOfAHerd(benchmark::State& state) {
    Engine engine;
    BuildLevel(engine, static_cast<int>(state.range(0)));
    DrawList list;
    DrawBatches batches;
    const auto frame = [&] {
        engine.BuildDrawList(list);
        batches.Plan(list);
    };
    for (int i = 0; i < WARM_UP_FRAMES; ++i) frame();
    const auto before = AllocationCounter::Count();
    for (auto _ : state) frame();
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
    state.counters["batches"] = static_cast<double>(batches.Batches().size());
    state.counters["meshes"] = static_cast<double>(list.meshes.size());
}
BENCHMARK(BM_DrawListOfAHerd)->Arg(ANIMALS)->Arg(1000)->ArgName("animals")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return AllocationReport::RunBenchmarks(argc, argv); }
