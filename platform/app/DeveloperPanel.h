// DeveloperPanel: the window's developer panel (F1). It shows the frame time and frame rate, the
// developer commands as buttons, and the scene's object tree, where each object's header and each
// component's settings can be edited while the game runs (through their Fields lists), with the
// operations each component offers scene actions. It can draw the levels' navigation meshes and
// the paths their agents follow over the game's picture.
//
// It draws with Dear ImGui into whichever context is current and knows nothing of the window or
// the GPU: the window's ImGuiHost supplies the context and the frame, and tests run it headless.
#pragma once

#include "platform/core/Math.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Component;
struct ComponentType;
class Engine;
class GameObject;
struct StoredObject;

class DeveloperPanel {
public:
    static constexpr const char* WINDOW_TITLE = "Developer";

    // The command names are taken now: commands register before main() runs.
    explicit DeveloperPanel(Engine& engine);
    ~DeveloperPanel();
    DeveloperPanel(const DeveloperPanel&) = delete;
    DeveloperPanel& operator=(const DeveloperPanel&) = delete;

    // Call once a frame while the panel is shown, after the engine's frame, inside the ImGui
    // frame: records the engine frame's time and draws the panel. A command button runs its
    // command inside this call. Whoever calls it decides when it is shown (the window: F1), so
    // the panel has no close button of its own.
    void Draw();

    // What the navigation drawing shows (the panel's "Navigation" checkboxes).
    bool drawNavigationMesh = false;
    bool drawAgentPaths = false;

private:
    static constexpr std::size_t FRAME_HISTORY = 120;

    void RecordFrameTime();
    void DrawFrameStats() const;
    void DrawCommands() const;
    void DrawSceneTree();
    void DrawObject(GameObject& object);
    void DrawHeader(GameObject& object);
    void DrawComponent(Component& component);
    static void DrawOperations(const ComponentType& type);
    void DrawNavigationSettings();
    // Lines over the game's picture, behind every window.
    void DrawNavigation();

    Engine& engine_;
    std::vector<std::string> commandNames_;
    std::array<float, FRAME_HISTORY> frameMilliseconds_{};  // a ring; the oldest at nextFrame_
    std::size_t nextFrame_ = 0;
    std::size_t recordedFrames_ = 0;
    std::int64_t recordedFrameCount_ = 0;   // the engine frame whose time was recorded last
    std::unique_ptr<StoredObject> header_;  // reused for every object's header, so frames allocate nothing
    std::vector<Vec3> lines_;               // reused for the navigation drawing
};

}  // namespace platform
