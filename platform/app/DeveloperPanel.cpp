#include "platform/app/DeveloperPanel.h"

#include "platform/app/FieldEditor.h"
#include "platform/core/DeveloperCommands.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/io/StoredObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/render/Camera.h"

#include <imgui.h>

#include <algorithm>

namespace platform {
namespace {

// Where the panel opens: the top left of a portrait screen, leaving the joystick area free.
const ImVec2 INITIAL_POSITION{8, 8};
const ImVec2 INITIAL_SIZE{360, 560};
constexpr float FRAME_GRAPH_HEIGHT = 40;
constexpr float FRAME_GRAPH_MAXIMUM_MS = 50;  // three frames at 60 fps; longer stalls are clipped
// The navigation drawing: the mesh's edges, each agent's way to its next corners and its
// destination.
const ImU32 MESH_COLOR = IM_COL32(40, 220, 255, 200);
const ImU32 PATH_COLOR = IM_COL32(255, 230, 40, 230);
constexpr float MESH_LINE_WIDTH = 1.0f;
constexpr float PATH_LINE_WIDTH = 2.0f;
constexpr float DESTINATION_RADIUS = 4.0f;

}  // namespace

DeveloperPanel::DeveloperPanel(Engine& engine)
    : engine_(engine), commandNames_(DeveloperCommands::Names()), header_(std::make_unique<StoredObject>()) {}

DeveloperPanel::~DeveloperPanel() = default;

void DeveloperPanel::Draw() {
    RecordFrameTime();
    ImGui::SetNextWindowPos(INITIAL_POSITION, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(INITIAL_SIZE, ImGuiCond_FirstUseEver);
    if (ImGui::Begin(WINDOW_TITLE)) {
        DrawFrameStats();
        DrawCommands();
        DrawNavigationSettings();
        DrawSceneTree();
    }
    ImGui::End();
    DrawNavigation();
}

void DeveloperPanel::DrawNavigationSettings() {
    if (!ImGui::CollapsingHeader("Navigation")) return;
    const NavigationWorld& navigation = engine_.Navigation();
    ImGui::Checkbox("Draw the navigation meshes", &drawNavigationMesh);
    ImGui::Checkbox("Draw the agents' paths", &drawAgentPaths);
    for (const Ref<NavMeshSurface>& surface : navigation.Surfaces()) {
        const NavMesh* mesh = surface->Mesh();
        ImGui::BulletText("%s: %d polygons, built in %.2f ms", surface->GetGameObject().Name().c_str(),
                          mesh ? mesh->PolygonCount() : 0, surface->BuildMilliseconds());
    }
    ImGui::Text("%zu agents", navigation.AgentCount());
}

void DeveloperPanel::DrawNavigation() {
    if (!drawNavigationMesh && !drawAgentPaths) return;
    const Camera* camera = Camera::Main(engine_.GetScene());
    if (!camera) return;
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    const auto line = [&](Vec3 from, Vec3 to, ImU32 color, float width) {
        const Vec3 a = camera->WorldToScreenPoint(from), b = camera->WorldToScreenPoint(to);
        if (a.z > 0 && b.z > 0) draw.AddLine({a.x, a.y}, {b.x, b.y}, color, width);
    };
    const NavigationWorld& navigation = engine_.Navigation();
    if (drawNavigationMesh) {
        for (const Ref<NavMeshSurface>& surface : navigation.Surfaces()) {
            if (!surface->Mesh()) continue;
            surface->Mesh()->Outline(lines_);
            for (Vec3& point : lines_) point = surface->ToWorld(point);
            for (std::size_t i = 0; i + 1 < lines_.size(); i += 2)
                line(lines_[i], lines_[i + 1], MESH_COLOR, MESH_LINE_WIDTH);
        }
    }
    if (drawAgentPaths) {
        for (const Ref<NavMeshAgent>& agent : navigation.Agents()) {
            if (!agent->IsOnNavMesh()) continue;
            agent->NextCorners(lines_);
            Vec3 from = agent->GetTransform().Position();
            for (const Vec3 corner : lines_) {
                line(from, corner, PATH_COLOR, PATH_LINE_WIDTH);
                from = corner;
            }
            const Vec3 destination = camera->WorldToScreenPoint(agent->Destination());
            if (destination.z > 0) draw.AddCircle({destination.x, destination.y}, DESTINATION_RADIUS, PATH_COLOR);
        }
    }
}

void DeveloperPanel::RecordFrameTime() {
    const Time& time = engine_.GetTime();
    if (time.frameCount == recordedFrameCount_) return;  // no frame ran since (or none yet)
    recordedFrameCount_ = time.frameCount;
    frameMilliseconds_[nextFrame_] = time.frameDeltaTime * 1000.0f;
    nextFrame_ = (nextFrame_ + 1) % FRAME_HISTORY;
    recordedFrames_ = std::min(recordedFrames_ + 1, FRAME_HISTORY);
}

void DeveloperPanel::DrawFrameStats() const {
    const Time& time = engine_.GetTime();
    float sum = 0;
    for (const float milliseconds : frameMilliseconds_) sum += milliseconds;  // unrecorded ones are 0
    const float mean = recordedFrames_ > 0 ? sum / static_cast<float>(recordedFrames_) : 0;
    ImGui::Text("Frame time %.2f ms, %.1f fps (mean of %zu frames)", mean, mean > 0 ? 1000.0f / mean : 0.0f,
                recordedFrames_);
    ImGui::Text("Frame %lld, game time %.1f s", static_cast<long long>(time.frameCount), time.time);
    ImGui::PlotLines("##frame times", frameMilliseconds_.data(), static_cast<int>(FRAME_HISTORY),
                     static_cast<int>(nextFrame_), nullptr, 0, FRAME_GRAPH_MAXIMUM_MS, ImVec2(-1, FRAME_GRAPH_HEIGHT));
}

void DeveloperPanel::DrawCommands() const {
    if (commandNames_.empty() || !ImGui::CollapsingHeader("Commands", ImGuiTreeNodeFlags_DefaultOpen)) return;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    for (std::size_t i = 0; i < commandNames_.size(); ++i) {
        if (ImGui::Button(commandNames_[i].c_str())) DeveloperCommands::Run(commandNames_[i]);
        // Buttons flow in rows: the next one goes on this line when it still fits.
        if (i + 1 == commandNames_.size()) break;
        const float nextWidth = ImGui::CalcTextSize(commandNames_[i + 1].c_str()).x + 2 * style.FramePadding.x;
        if (ImGui::GetItemRectMax().x + style.ItemSpacing.x + nextWidth <= right) ImGui::SameLine();
    }
}

void DeveloperPanel::DrawSceneTree() {
    if (!ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen)) return;
    const auto& objects = engine_.GetScene().Objects();
    // By index, here and below: an edit may run hooks (activating an object runs its OnEnable)
    // that create objects or components while the tree is walked.
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (!objects[i]->GetTransform().Parent()) DrawObject(*objects[i]);
}

void DeveloperPanel::DrawObject(GameObject& object) {
    if (object.IsDestroyPending()) return;
    const bool inactive = !object.ActiveInHierarchy();
    if (inactive) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // Objects and components are told apart by address: names repeat (every hen is "Hen").
    const bool open = ImGui::TreeNodeEx(&object, ImGuiTreeNodeFlags_SpanAvailWidth, "%s", object.Name().c_str());
    if (inactive) ImGui::PopStyleColor();
    if (!open) return;
    DrawHeader(object);
    const auto& components = object.Components();
    for (std::size_t i = 1; i < components.size(); ++i) DrawComponent(*components[i]);  // [0]: the Transform
    const Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) DrawObject(transform.GetChild(i)->GetGameObject());
    ImGui::TreePop();
}

// The header (name, activity and the Transform's local values) goes through the same Fields list
// that scene data reads it with.
void DeveloperPanel::DrawHeader(GameObject& object) {
    if (!object.SourceFile().empty()) ImGui::TextDisabled("from %s", object.SourceFile().c_str());
    StoredObject& header = *header_;
    header.TakeHeader(object);
    FieldEditor inspector;
    StoredObject::Fields(inspector, header);
    if (inspector.Changed()) header.ApplyHeader(object);
}

void DeveloperPanel::DrawComponent(Component& component) {
    const ComponentType* type = TypeRegistry::FindComponent(component);
    if (!ImGui::TreeNodeEx(&component, ImGuiTreeNodeFlags_SpanAvailWidth, "%s",
                           type ? type->name.c_str() : "(unregistered)"))
        return;
    bool enabled = component.Enabled();
    // "##component" keeps it apart from a setting that is itself called "enabled".
    if (ImGui::Checkbox("enabled##component", &enabled)) component.SetEnabled(enabled);
    if (type) {
        FieldEditor inspector;
        type->fields(inspector, component);
        DrawOperations(*type);
    }
    ImGui::TreePop();
}

// What scene actions may call on the component, as they are named in scene data.
void DeveloperPanel::DrawOperations(const ComponentType& type) {
    // "##..." keeps the node apart from a setting that is itself called "operations".
    if (type.operations.empty() ||
        !ImGui::TreeNodeEx("##operations", ImGuiTreeNodeFlags_None, "operations (%zu)", type.operations.size()))
        return;
    for (const Operation& operation : type.operations) ImGui::BulletText("%s", operation.signature.c_str());
    ImGui::TreePop();
}

}  // namespace platform
