// Canvas: the root of a tree of user-interface elements. A root canvas (one with no canvas above
// it) covers the whole screen; its size in canvas units follows from a reference resolution
// matched to the screen, so that a layout made for a 1080x1920 portrait phone keeps its
// proportions on any screen. Canvas units have y up, like the world; screen pixels have y down.
//
// Which of two root canvases is on top: the higher sortingOrder, then the later in the
// hierarchy. A canvas below another canvas (a nested one) shares the root's scale factor and is
// laid out and stacked like any other element of its parent.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"

#include <array>
#include <cstdint>

namespace platform {

enum class RenderMode : std::int32_t {
    ScreenSpaceOverlay,  // drawn over everything, after the cameras
    ScreenSpaceCamera,   // drawn by worldCamera, planeDistance in front of it
};

template <>
inline constexpr auto EnumNames<RenderMode> = std::array{"ScreenSpaceOverlay", "ScreenSpaceCamera"};

class Canvas final : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;    // for ScreenSpaceCamera; without one the canvas acts as an overlay
    float planeDistance = 100;  // world units in front of worldCamera
    Vec2 referenceResolution{1080, 1920};
    // 0 matches the screen's width to the reference width, 1 its height, in between a blend of
    // the two (on a logarithmic scale, so that halving one side and doubling the other cancel).
    float matchWidthOrHeight = 0.5f;
    std::int32_t sortingOrder = 0;  // root canvases only

    template <class V>
    static void Fields(V& v, Canvas& c) {
        v("renderMode", c.renderMode);
        v("worldCamera", c.worldCamera);
        v("planeDistance", c.planeDistance);
        v("referenceResolution", c.referenceResolution);
        v("matchWidthOrHeight", c.matchWidthOrHeight);
        v("sortingOrder", c.sortingOrder);
    }
    void CheckData(DataIssues& issues) const;

    // Screen pixels per canvas unit, from the root canvas's settings and the engine's screen.
    float ScaleFactor() const;
    // The root canvas's size in canvas units (the screen divided by the scale factor); a nested
    // canvas's own rectangle size.
    Vec2 Size() const;
    bool IsRootCanvas() const;
    // This canvas when it is a root, else the root above it.
    Canvas& RootCanvas();
    const Canvas& RootCanvas() const;
    // The camera that draws the canvas: worldCamera in ScreenSpaceCamera mode, else none.
    Camera* GetCamera() const;

    // Between screen pixels (origin top left, y down) and the root canvas's space (canvas units,
    // origin bottom left, y up).
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;

    // The nearest canvas on the object or among its ancestors, or null.
    static Canvas* Of(const GameObject& object);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
