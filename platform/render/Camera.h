// Camera: a perspective view of the world from its scene object, looking along the object's
// forward axis (+z) with its up axis (+y) up on the screen and its right axis (+x) to the right.
// The view covers the engine's screen (540x960 headless; the window's size otherwise).
//
// Screen points are pixels with the origin at the top left (y down), as windows report them.
// NOTE: a screen point's y counted from the bottom, as canvas units are, is PixelHeight() - y.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Math.h"

namespace platform {

class Scene;

// A half-line: every point origin + direction * t for t >= 0; direction has length 1.
struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
public:
    float fieldOfView = 60;  // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool isMain = true;  // may be the main camera (a camera that draws only a canvas would not)
    // The sky behind the world: a gradient from the top of the screen down to the horizon.
    static constexpr ColorRGBA DEFAULT_SKY_TOP{0.38f, 0.66f, 0.95f, 1};
    static constexpr ColorRGBA DEFAULT_SKY_HORIZON{0.80f, 0.92f, 1.0f, 1};
    ColorRGBA skyTopColor = DEFAULT_SKY_TOP;
    ColorRGBA skyHorizonColor = DEFAULT_SKY_HORIZON;

    template <class V>
    static void Fields(V& v, Camera& c) {
        v("fieldOfView", c.fieldOfView);
        v("nearClipPlane", c.nearClipPlane);
        v("farClipPlane", c.farClipPlane);
        v("isMain", c.isMain);
        v("skyTopColor", c.skyTopColor);
        v("skyHorizonColor", c.skyHorizonColor);
    }
    void CheckData(DataIssues& issues) const;

    // The main camera: the first camera (in the order the scene made them) that is active,
    // enabled and marked isMain; null when there is none. Without a scene argument, the
    // running engine's scene.
    static Camera* Main();
    static Camera* Main(const Scene& scene);

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // The screen point of a world point, in pixels, and its depth: the distance in front of the
    // camera along its forward axis. At a depth of 0 or less the point is behind the camera and
    // x and y mean nothing.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The world point at a screen point (pixels) and a depth (z) in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // The ray from the near plane through the screen point (pixels), away from the camera.
    Ray ScreenPointToRay(Vec2 screen) const;

    // For drawing: world to eye space (looking down -z, as OpenGL does) and eye space to clip
    // space. Together they put a world point where WorldToScreenPoint says.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

private:
    // Half the view's height at depth 1 (camera space); its half width is this times Aspect().
    float TanHalfFieldOfView() const;
    // The point on the plane at depth 1 (camera space) that the screen point shows.
    Vec3 ScreenToCameraDirection(Vec2 screen) const;
};

}  // namespace platform
