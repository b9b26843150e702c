// DrawList: one frame's drawing as plain data, in the order it is drawn: the sky, the world seen
// by the main camera (meshes, then the sprites lying on the ground: blob shadows, sprite
// renderers, fill rings) and then the canvases' images and texts, bottom canvas first.
//
// Who fills it: CollectWorld (WorldDrawList.h) from the scene, CollectCanvases (platform/ui,
// CanvasDrawList.h) from the root canvases, both called by Engine::BuildDrawList. Who reads it:
// DrawBatches cuts it into instanced draws, and the OpenGL backend uploads and draws those. Tests
// read it without any GL context.
//
// A list is kept and refilled every frame: Clear keeps the capacity, so a steady frame allocates
// nothing. Its texts view the labels' own strings, so a list is good for the frame it was built
// in only.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/RenderAssets.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// The view of the main camera.
struct DrawCamera {
    Mat4 view{1};        // world to eye space
    Mat4 projection{1};  // eye to clip space
    Vec3 position{0};    // in the world: the fog thickens with the distance from it
};

// The scene's light as the shading uses it.
struct DrawLight {
    Vec3 direction{0, -1, 0};  // unit length, toward where it shines
    Vec3 color{1};             // its colour times its intensity
    Vec3 ambient{0.5f};
};

// A procedural mesh: its shape's unit mesh (MeshBuilder) placed by `model`, which holds the
// object's transform and the renderer's centre and size.
struct MeshItem {
    MeshShape shape = MeshShape::Box;
    Mat4 model{1};
    ColorRGBA color;
    bool lit = true;          // false: the colour as it is, whatever the light
    std::size_t texture = 0;  // into TEXTURE_NAMES; 0: none
    Vec2 textureOffset{0};    // added to the texture coordinates
    Vec2 textureScale{1};     // repeats of the texture across each face
    float depth = 0;          // see-through ones: of the centre, in front of the camera

    // Drawn after the solid meshes, from the farthest, blended over what lies behind.
    bool SeeThrough() const { return color.a < 1; }
};

// A flat picture lying in the world: a blob shadow, a sprite renderer's sprite, a fill ring. The
// unit quad (x and y from -0.5 to 0.5) placed by `model`.
struct SpriteItem {
    Mat4 model{1};
    ColorRGBA color;
    SpriteShape shape = SpriteShape::Rectangle;
    bool fillRing = false;  // a fill area's ring instead of the shape
    float emptyArc = 0;     // fill rings: degrees of the ring still empty, 360 (idle) down to 0
    Vec2 size{1};           // in world units, which the shape's edges are measured in
};

// What a text shows, apart from where: the renderer keeps one picture per label and renders it
// again only when one of these changes.
struct DrawText {
    ObjectHandle label;
    std::string_view text;  // the label's own string
    std::string_view font;  // as the label names it; empty: the default font
    int pixelSize = 0;      // of the font on the screen
    int wrapWidth = 0;      // pixels; 0: at line breaks only
    TextAlignment alignment = TextAlignment::Center;
};

// An image or a text of a canvas. `rect` is the element's rectangle in its own space (canvas
// units, origin at its pivot); `scale`, `rotation` (about the pivot) and `offset` place that space
// in its root canvas's space (canvas units, origin bottom left, y up), which is `scaleFactor`
// screen pixels a unit.
struct CanvasItem {
    enum class Kind { Image, Text };

    Kind kind = Kind::Image;
    Vec2 rectMin{0};
    Vec2 rectSize{0};
    Vec2 scale{1};
    Vec2 offset{0};
    float rotation = 0;  // radians, counter-clockwise
    float scaleFactor = 1;
    ColorRGBA color;  // its alpha times the alpha of the canvas groups above it

    // Images: the sprite and the part of it that is drawn.
    SpriteShape sprite = SpriteShape::Rectangle;
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;

    // Texts: the picture, aligned in the rectangle and centred on its height, at one texel a
    // pixel (so `scale` enlarges it).
    DrawText text;

    // Screen pixels (origin bottom left, y up) a canvas unit of the element's own space, on each axis.
    Vec2 PixelScale() const { return scale * scaleFactor; }
    // A point of the element's own space in screen pixels.
    Vec2 ToPixels(Vec2 local) const { return Turn(local * PixelScale(), rotation) + offset * scaleFactor; }
};

struct DrawList {
    ColorRGBA skyTop;                  // the gradient behind everything, from the top of the screen
    ColorRGBA skyHorizon;              // down to the horizon; also the colour of the fog
    std::optional<DrawCamera> camera;  // none: no main camera, so no world
    DrawLight light;
    std::vector<MeshItem> meshes;  // in the scene's order
    std::vector<SpriteItem> sprites;
    std::vector<CanvasItem> canvas;  // what comes later lies on top

    // Empties the list and keeps its storage.
    void Clear() {
        skyTop = skyHorizon = {};
        camera.reset();
        light = {};
        meshes.clear();
        sprites.clear();
        canvas.clear();
    }
};

}  // namespace platform
