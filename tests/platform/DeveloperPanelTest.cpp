// The developer panel, run headless: Dear ImGui with its font atlas built and no renderer, the
// mouse driven through ImGui's input state as a window would drive it.
#include "support/EngineTest.h"
#include "support/Pen.h"

#include "platform/app/DeveloperPanel.h"
#include "platform/core/DataAsset.h"
#include "platform/core/DeveloperCommands.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneActions.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace panel_probe {

enum class Kind { Hen, Sheep, Cow };

struct Range {
    float low = 0;
    float high = 1;
    template <class V>
    static void Fields(V& v, Range& r) {
        v("low", r.low);
        v("high", r.high);
    }
};

class Table final : public platform::DataAsset {};

class PanelProbe final : public platform::Component {
public:
    float speed = 1.5f;
    float height = 2.0f;
    Kind kind = Kind::Sheep;
    platform::Ref<platform::GameObject> target;
    platform::AssetRef<Table> table;
    std::vector<std::int32_t> counts{4, 7};
    Range range;
    platform::SceneActions onTap;

    template <class V>
    static void Fields(V& v, PanelProbe& c) {
        v("speed", c.speed);
        v("height", c.height);
        v("kind", c.kind);
        v("target", c.target);
        v("table", c.table);
        v("counts", c.counts);
        v("range", c.range);
        v("onTap", c.onTap);
    }
    template <class O>
    static void Operations(O& o) {
        o("Boost", &PanelProbe::Boost);
        o("Reset", &PanelProbe::Reset);
    }

    void Boost(float by) { speed += by; }
    void Reset() { speed = 0; }
};
REGISTER_COMPONENT(PanelProbe);

int commandRuns = 0;
REGISTER_DEVELOPER_COMMAND(PanelTestCommand, [] { ++commandRuns; });

}  // namespace panel_probe

template <>
inline constexpr auto platform::EnumNames<panel_probe::Kind> = std::array{"Hen", "Sheep", "Cow"};

namespace {

using panel_probe::PanelProbe;
using platform::DeveloperPanel;
using platform::GameObject;

class DeveloperPanelTest : public EngineTest {
protected:
    DeveloperPanelTest() : context(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(platform::Screen::DEFAULT_WIDTH, platform::Screen::DEFAULT_HEIGHT);
        io.DeltaTime = platform::Time::HEADLESS_DELTA_TIME;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);  // builds the atlas; nobody uploads it
        panel.emplace(*engine);
        panel_probe::commandRuns = 0;
        Frame();  // a new window lays itself out in its first frame and shows its items from the second
    }
    ~DeveloperPanelTest() override {
        panel.reset();
        ImGui::DestroyContext(context);
    }

    void Frame() {
        ImGui::NewFrame();
        panel->Draw();
        ImGui::Render();
    }

    // Everything the panel writes in one frame, one line per row, with every tree node open: what
    // Dear ImGui logs to the clipboard (it opens nodes while it logs, and ends the log with the
    // panel's window).
    std::string Text() {
        constexpr int OPEN_ALL_DEPTH = 32;
        std::string text;
        ImGuiIO& io = ImGui::GetIO();
        io.ClipboardUserData = &text;
        io.SetClipboardTextFn = [](void* user, const char* logged) { *static_cast<std::string*>(user) += logged; };
        ImGui::NewFrame();
        ImGui::LogToClipboard(OPEN_ALL_DEPTH);
        panel->Draw();
        ImGui::Render();
        io.SetClipboardTextFn = nullptr;
        return text;
    }

    // Dear ImGui names a widget by hashing its label, or the address it was given, onto the id of
    // the tree node around it; the panel names objects' and components' nodes by their address.
    static ImGuiID Window() { return ImGui::FindWindowByName(DeveloperPanel::WINDOW_TITLE)->ID; }
    static ImGuiID Under(ImGuiID node, const void* address) { return ImHashData(&address, sizeof address, node); }
    static ImGuiID Under(ImGuiID node, const char* label) { return ImHashStr(label, 0, node); }

    // A DragFloat2/3 is a row of boxes, each its own widget named by its index under the field.
    static ImGuiID FirstBoxOf(ImGuiID field) {
        const int first = 0;
        return ImHashData(&first, sizeof first, field);
    }

    // Puts the mouse over a widget: at the first point where ImGui finds it hovered, scanning the
    // panel row by row just inside the first few tree levels' indents and in its middle.
    bool MoveTo(ImGuiID id) {
        constexpr float STEP = 3;
        const ImGuiWindow& window = *ImGui::FindWindowByName(DeveloperPanel::WINDOW_TITLE);
        const float left = window.Pos.x + window.WindowPadding.x + 4;
        const float indent = ImGui::GetStyle().IndentSpacing;
        const float columns[] = {left, left + indent, left + 2 * indent, left + 3 * indent,
                                 window.Pos.x + window.Size.x / 2};
        for (float y = window.Pos.y; y < window.Pos.y + window.Size.y; y += STEP) {
            for (const float x : columns) {
                ImGui::GetIO().MousePos = ImVec2(x, y);
                Frame();
                if (GImGui->HoveredId == id) return true;
            }
        }
        return false;
    }

    void Click() {
        ImGuiIO& io = ImGui::GetIO();
        io.MouseDown[0] = true;
        Frame();
        io.MouseDown[0] = false;
        Frame();
    }

    // Presses, moves the mouse right by `pixels` over a few frames and lets go.
    void DragRight(float pixels) {
        constexpr int FRAMES = 5;
        ImGuiIO& io = ImGui::GetIO();
        const ImVec2 start = io.MousePos;
        io.MouseDown[0] = true;
        Frame();
        for (int i = 1; i <= FRAMES; ++i) {
            io.MousePos = ImVec2(start.x + pixels * static_cast<float>(i) / FRAMES, start.y);
            Frame();
        }
        io.MouseDown[0] = false;
        Frame();
    }

    // Opens an object's tree node and then its component's; returns the component node's id.
    ImGuiID OpenComponent(GameObject& object, const platform::Component& component) {
        const ImGuiID objectNode = Under(Window(), &object);
        EXPECT_TRUE(MoveTo(objectNode));
        Click();
        const ImGuiID componentNode = Under(objectNode, &component);
        EXPECT_TRUE(MoveTo(componentNode));
        Click();
        return componentNode;
    }

    ImGuiContext* context;
    std::optional<DeveloperPanel> panel;
};

// Each expected piece appears in the text, in this order.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& pieces) {
    std::size_t from = 0;
    for (const std::string& piece : pieces) {
        const std::size_t at = text.find(piece, from);
        ASSERT_NE(at, std::string::npos) << "missing, or out of order: \"" << piece << "\" in\n" << text;
        from = at + piece.size();
    }
}

TEST_F(DeveloperPanelTest, ShowsTheFrameTheObjectTreeAndEverySetting) {
    GameObject& farm = scene().CreateObject("Farm");
    GameObject& barn = scene().CreateObject("Barn", &farm.GetTransform());
    auto& probe = barn.AddComponent<PanelProbe>();
    probe.target = farm;
    probe.table = std::make_shared<panel_probe::Table>();
    probe.table->SetFileName("tables/probe.json");
    barn.SetSourceFile(std::make_shared<const std::string>("templates/barn.json"));
    const auto& operations = platform::TypeRegistry::FindComponent("PanelProbe")->operations;
    probe.onTap.Add({&probe, "PanelProbe", &operations[0], {2.5f}});
    scene().CreateObject("Shed").SetActive(false);
    scene().Destroy(scene().CreateObject("Doomed"));
    scene().CreateObject("Sky");
    RunFrames(1);
    scene().Destroy(*scene().FindObject("Sky"));  // pending until the end of the next frame

    const std::string text = Text();
    ExpectInOrder(
        text, {"16.67 ms, 60.0 fps", "PanelTestCommand",
               // children under their parents, each object's header first
               "> Farm", "Farm } name", "[x] active", "position", "rotation", "scale", "    > Barn",
               "from templates/barn.json", "        > PanelProbe", "[x] enabled", "{ 1.500 } speed", "{ 2.000 } height",
               "{ Sheep } kind", "Farm target", "tables/probe.json table", "counts (2)", "{ 4 } [0]", "{ 7 } [1]",
               "> range", "{ 0.000 } low", "{ 1.000 } high", "> onTap (1)", "Barn: PanelProbe.Boost(2.5)",
               // what scene actions may call on it
               "> operations (2)", "Boost(float)", "Reset()",
               // inactive objects are listed too
               "\n> Shed", "[ ] active"});
    EXPECT_EQ(text.find("Doomed"), std::string::npos);
    EXPECT_EQ(text.find("Sky"), std::string::npos);
    EXPECT_EQ(text.find("from "), text.rfind("from ")) << "objects made in code come from no file";
}

TEST_F(DeveloperPanelTest, ACommandButtonRunsItsCommandWhenClicked) {
    ASSERT_TRUE(MoveTo(Under(Window(), "PanelTestCommand")));
    EXPECT_EQ(panel_probe::commandRuns, 0);  // hovering runs nothing
    Click();
    EXPECT_EQ(panel_probe::commandRuns, 1);
}

TEST_F(DeveloperPanelTest, DraggingAFloatFieldChangesTheComponent) {
    GameObject& farm = scene().CreateObject("Farm");
    auto& probe = farm.AddComponent<PanelProbe>();
    const ImGuiID componentNode = OpenComponent(farm, probe);

    ASSERT_TRUE(MoveTo(Under(componentNode, "speed")));
    DragRight(50);
    EXPECT_GT(probe.speed, 1.5f);
    EXPECT_EQ(probe.height, 2.0f);  // its neighbour is left alone
}

TEST_F(DeveloperPanelTest, EditingAnObjectsPositionLeavesItsRotationAsItWas) {
    GameObject& farm = scene().CreateObject("Farm");
    platform::Transform& transform = farm.GetTransform();
    transform.SetLocalEulerAngles({10, 200, 30});
    const platform::Quat rotation = transform.LocalRotation();
    const ImGuiID objectNode = Under(Window(), &farm);
    ASSERT_TRUE(MoveTo(objectNode));
    Click();

    ASSERT_TRUE(MoveTo(FirstBoxOf(Under(objectNode, "position"))));
    DragRight(50);
    EXPECT_GT(transform.LocalPosition().x, 0);
    // Bit for bit: the header reads the rotation as Euler angles, and writing them back unasked
    // would move it.
    EXPECT_EQ(transform.LocalRotation(), rotation);
}

// Over the game's picture, behind the windows: the mesh's edges, and each agent's way ahead.
TEST_F(DeveloperPanelTest, DrawsTheNavigationMeshAndTheAgentsPathsWhenAsked) {
    const Pen pen{scene(), {.gapStart = 4}};
    platform::NavMeshAgent& agent = pen.AddAgent({-5, 0, -5});
    agent.SetDestination({-5, 0, 5});
    GameObject& view = scene().CreateObject("Camera");
    view.GetTransform().SetPosition({0, 25, -15});
    view.GetTransform().LookAt({0, 0, 0});
    view.AddComponent<platform::Camera>();
    RunFrames(2);
    const auto drawnVertices = [this](bool mesh, bool paths) {
        panel->drawNavigationMesh = mesh;
        panel->drawAgentPaths = paths;
        Frame();
        return ImGui::GetBackgroundDrawList()->VtxBuffer.Size;
    };
    const int nothing = drawnVertices(false, false);
    const int mesh = drawnVertices(true, false);
    const int paths = drawnVertices(false, true);
    std::vector<platform::Vec3> edges;
    pen.Surface().Mesh()->Outline(edges);
    EXPECT_EQ(mesh - nothing, static_cast<int>(edges.size() / 2) * 4) << "four corners a line";
    EXPECT_GT(paths, nothing);
    EXPECT_EQ(drawnVertices(true, true), mesh + paths - nothing);
}

}  // namespace
