// Draws small scenes offscreen (Mesa's software renderer, no display needed) and looks at the
// pixels: where things land, what the fills, groups and rings show, and what batching costs.
#include "support/EngineTest.h"

#include "platform/app/GlWindow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

using namespace platform;

namespace {

// Plain ints print as numbers in failure messages, where a std::uint8_t would come out as a
// character.
struct Rgb {
    int r, g, b;
};

// Expects screen coordinates with y running down. The fraction is cut off and the result clamped,
// so a point on the far edge still reads a pixel: x = 540 in a picture 540 wide reads column 539.
// A point well outside quietly reads the border, too.
Rgb PixelAt(const Picture& picture, Vec2 screen) {
    const int x = std::clamp(static_cast<int>(screen.x), 0, picture.width - 1);
    const int y = std::clamp(static_cast<int>(screen.y), 0, picture.height - 1);
    const std::uint8_t* p = picture.At(x, y);
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance) {
    // Every channel has to be within the tolerance by itself. EXPECT_FALSE with a large tolerance
    // is therefore the strict form of "not this colour": some channel must be off by more than
    // that.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << actual.r << "," << actual.g << "," << actual.b
                                         << " is not near " << expected.r << "," << expected.g << "," << expected.b;
}

class GlRendererTest : public EngineTest {
protected:
    // The window's 64 by 64 size does not limit the pictures, since Draw() renders into a
    // framebuffer of the engine's screen size.
    GlRendererTest() : window(GlWindow::Kind::Offscreen, {64, 64}, "test"), renderer(std::make_unique<GlRenderer>()) {}

    // A new target for each call lets the picture follow SetScreenSize. It must be bound before
    // rendering, and the pixels are read back before it is destroyed on return.
    Picture Draw() {
        const GlFramebuffer target(engine->GetScreen().width, engine->GetScreen().height);
        target.Bind();
        engine->BuildDrawList(list);
        renderer->Render(list, target.Width(), target.Height());
        return target.Read();
    }

    Canvas& MakeCanvas() {
        GameObject& object = scene().CreateObject("Canvas");
        object.AddComponent<RectTransform>();
        return object.AddComponent<Canvas>();
    }
    // A red square at the canvas's top right corner, 200 canvas units a side.
    Image& MakeImage(Canvas& canvas, const char* name, Vec2 anchor, Vec2 size, ColorRGBA color) {
        GameObject& object = scene().CreateObject(name, &canvas.GetTransform());
        auto& rect = object.AddComponent<RectTransform>();
        // One point serves as both anchors and as the pivot, which pins that point of the element
        // to the same point of the canvas. {1, 1} puts corner on corner at the top right, {0.5, 0}
        // sets the bottom edge's middle on the canvas's bottom edge.
        rect.SetAnchorMin(anchor);
        rect.SetAnchorMax(anchor);
        rect.SetPivot(anchor);
        rect.SetSizeDelta(size);
        auto& image = object.AddComponent<Image>();
        image.SetColor(color);
        return image;
    }
    Camera& MakeCamera() {
        GameObject& object = scene().CreateObject("Camera");
        object.GetTransform().SetPosition({0, 0, -10});
        return object.AddComponent<Camera>();
    }
    MeshRenderer& MakeMesh(Vec3 position, ColorRGBA color, MeshShape shape = MeshShape::Box) {
        GameObject& object = scene().CreateObject("Mesh");
        object.GetTransform().SetPosition(position);
        auto& mesh = object.AddComponent<MeshRenderer>();
        mesh.shape = shape;
        mesh.GetMaterial().color = color;
        mesh.GetMaterial().shader = "Unlit";  // so the colour comes out as it is
        return mesh;
    }

    // Must stay declared before the renderer: members are built in this order and destroyed in
    // reverse, so the GL context exists before the renderer and outlives it.
    GlWindow window;
    platform::DrawList list;
    // Held by pointer so that a test can destroy the renderer and make another while the window
    // stays open.
    std::unique_ptr<GlRenderer> renderer;
};

TEST_F(GlRendererTest, CanvasKeepsItsLayoutWhenTheScreenIsResized) {
    Canvas& canvas = MakeCanvas();
    const Image& corner = MakeImage(canvas, "corner", {1, 1}, {200, 200}, {1, 0, 0, 1});
    const Image& bottom = MakeImage(canvas, "bottom", {0.5f, 0}, {300, 100}, {0, 0, 1, 1});
    // Portrait, landscape and a narrow shape, one after the other on the same scene, so the layout
    // has to follow each change of size without being rebuilt by hand.
    for (const Vec2 size : {Vec2{540, 960}, Vec2{960, 540}, Vec2{300, 700}}) {
        engine->SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
        const Picture picture = Draw();
        ASSERT_EQ(picture.width, static_cast<int>(size.x));
        // Read anew for each size. The square has to touch the right and top edges, and a probe
        // three pixels left of its left edge must no longer be red, which catches a square drawn
        // too wide.
        const Rect cornerRect = corner.GetComponent<RectTransform>()->ScreenRect();
        EXPECT_NEAR(cornerRect.Max().x, size.x, 0.5f);
        EXPECT_NEAR(cornerRect.y, 0, 0.5f);
        EXPECT_TRUE(Near(PixelAt(picture, cornerRect.Center()), {255, 0, 0}, 2)) << size.x << "x" << size.y;
        EXPECT_TRUE(
            Near(PixelAt(picture, bottom.GetComponent<RectTransform>()->ScreenRect().Center()), {0, 0, 255}, 2));
        // Just outside the corner square: the sky, not red.
        EXPECT_FALSE(Near(PixelAt(picture, cornerRect.Min() - Vec2{3, -3}), {255, 0, 0}, 60));
    }
}

// The drawing must fill exactly what Image::IsFilledAt (which the game and pointer rely on) says.
TEST_F(GlRendererTest, FillsDrawWhatTheImageSaysIsFilled) {
    // No camera is made, so whatever the image leaves unfilled shows the default sky, which must
    // not pass for green.
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas, "fill", {0.5f, 0.5f}, {800, 800}, {0, 1, 0, 1});
    const RectTransform& rect = *image.GetComponent<RectTransform>();
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    };
    // Both origins of the straight fills and both turning directions of the radial one are tried.
    // The last case has amount 0, where no sample may be green.
    const Case cases[] = {{FillMethod::Horizontal, 0, true, 0.3f}, {FillMethod::Horizontal, 1, true, 0.7f},
                          {FillMethod::Vertical, 0, true, 0.5f},   {FillMethod::Vertical, 1, true, 0.25f},
                          {FillMethod::Radial360, 0, true, 0.4f},  {FillMethod::Radial360, 2, false, 0.65f},
                          {FillMethod::Radial360, 1, true, 0.0f}};
    const Vec2 samples[] = {{0.1f, 0.5f}, {0.45f, 0.2f}, {0.62f, 0.8f}, {0.9f, 0.4f}, {0.2f, 0.9f}, {0.8f, 0.1f}};
    // One image goes through all the cases, so each round sets all four fill properties and
    // nothing is left over from the round before.
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.SetFillAmount(c.amount);
        const Picture picture = Draw();
        // Sample points are fractions of this rectangle. In a square of 400 pixels uv (0.9, 0.4)
        // lies 360 pixels from the left and 0.6 * 400 = 240 from the top.
        const Rect screen = rect.ScreenRect();
        for (const Vec2 uv : samples) {
            // Screen y runs down, uv's v up.
            const Vec2 point{screen.x + uv.x * screen.width, screen.y + (1 - uv.y) * screen.height};
            const bool green = Near(PixelAt(picture, point), {0, 255, 0}, 8);
            // Compared as two booleans, so a sample fails both when it is drawn but reported empty
            // and when it is reported filled but not drawn.
            EXPECT_EQ(green, image.IsFilledAt(uv)) << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                                   << " amount " << c.amount << " at " << uv.x << "," << uv.y;
        }
    }
}

TEST_F(GlRendererTest, CanvasGroupAlphaFadesTheWholeSubtree) {
    Canvas& canvas = MakeCanvas();
    Camera& camera = MakeCamera();
    // Both ends of the sky are black, so a white image over it reads directly as its alpha: 0.5
    // gives about 128 in every channel.
    camera.skyTopColor = camera.skyHorizonColor = {0, 0, 0, 1};
    GameObject& panel = scene().CreateObject("panel", &canvas.GetTransform());
    panel.AddComponent<RectTransform>();
    auto& group = panel.AddComponent<CanvasGroup>();
    Image& image = MakeImage(canvas, "image", {0.5f, 0.5f}, {400, 400}, {1, 1, 1, 1});
    // Passing false keeps the image's local layout values rather than its world place, so it is
    // laid out afresh inside the panel. The centre is taken only after this move.
    image.GetTransform().SetParent(&panel.GetTransform(), false);
    const Vec2 centre = image.GetComponent<RectTransform>()->ScreenRect().Center();
    struct Case {
        float alpha;
        int expected;
    };
    for (const Case c : {Case{1, 255}, Case{0.5f, 128}, Case{0, 0}}) {
        group.SetAlpha(c.alpha);
        const Rgb pixel = PixelAt(Draw(), centre);
        EXPECT_TRUE(Near(pixel, {c.expected, c.expected, c.expected}, 3)) << "alpha " << c.alpha;
    }
}

// "_Arc1" is the empty part of the ring in degrees: 360 is the idle look, 0 the full one.
TEST_F(GlRendererTest, FillRingShowsMoreOfItsColourAsTheArcShrinks) {
    // The camera sits at y = 10 above a ring lying flat on the ground, against a black sky, so
    // brightness at the probe comes from the ring alone.
    Camera& camera = MakeCamera();
    camera.skyTopColor = camera.skyHorizonColor = {0, 0, 0, 1};
    camera.GetTransform().SetPosition({0, 10, 0});
    camera.GetTransform().SetEulerAngles({90, 0, 0});  // straight down, +z at the top of the screen
    GameObject& area = scene().CreateObject("area");
    auto& ring = area.AddComponent<SpriteRenderer>();
    ring.size = {6, 6};
    ring.GetMaterial().shader = "FillRing";
    ring.GetMaterial().color = {1, 1, 0, 1};
    // A point on the ring a quarter turn clockwise from the far side (+z), seen from above: +x.
    const Vec3 screen = camera.WorldToScreenPoint({6 * 0.44f, 0, 0});
    // The probe is 6 * 0.44 = 2.64 units from the centre of a sprite that reaches 3 units each
    // way, so it sits on the band near the rim.
    const Vec2 point{screen.x, screen.y};
    // Sets the arc, draws a whole new frame and returns the red channel. Red is enough as the
    // measure because the ring is yellow, with blue checked to stay near zero.
    const auto brightness = [&](float arc) {
        ring.GetMaterial().SetFloat("_Arc1", arc);
        const Rgb pixel = PixelAt(Draw(), point);
        EXPECT_LT(pixel.b, 10) << "the ring keeps its colour";
        return pixel.r;
    };
    const int idle = brightness(360);
    const int full = brightness(0);
    const int beforePoint = brightness(45);  // filled from 45 degrees on: the point at 90 is filled
    const int afterPoint = brightness(135);  // filled only from 135 on: the point is still empty
    EXPECT_GT(full, 240);
    EXPECT_LT(idle, 160);
    EXPECT_GT(idle, 40) << "the idle ring still shows";
    // Exact equality is meant: the probe at 90 degrees is either in the filled part or in the
    // empty one, so with 45 it must match the full ring and with 135 the idle one, with no shade
    // between.
    EXPECT_EQ(beforePoint, full);
    EXPECT_EQ(afterPoint, idle);
}

TEST_F(GlRendererTest, MeshesAppearWhereTheCameraProjectsThemInTheirColour) {
    const Camera& camera = MakeCamera();
    MeshRenderer& left = MakeMesh({-3, 0, 0}, {1, 0, 0, 1});
    MakeMesh({3, 1, 0}, {0, 0, 1, 1}, MeshShape::Sphere);
    // Projects with the same camera the frame is drawn with, so the test needs no hard-coded
    // pixels. The z component is not needed for reading the picture.
    const auto at = [&](Vec3 world) {
        const Vec3 screen = camera.WorldToScreenPoint(world);
        return Vec2{screen.x, screen.y};
    };
    Picture picture = Draw();
    EXPECT_TRUE(Near(PixelAt(picture, at({-3, 0, 0})), {255, 0, 0}, 2));
    EXPECT_TRUE(Near(PixelAt(picture, at({3, 1, 0})), {0, 0, 255}, 2));
    // The scene is otherwise unchanged, so red missing from the second picture can only come from
    // this switch.
    left.SetEnabled(false);
    picture = Draw();
    EXPECT_FALSE(Near(PixelAt(picture, at({-3, 0, 0})), {255, 0, 0}, 60)) << "a disabled renderer is hidden";
}

TEST_F(GlRendererTest, LitFacesTurnedToTheLightAreBrighterThanTheShadedOnes) {
    Camera& camera = MakeCamera();
    // From (0, 6, -6), tilted down by 45 degrees, the camera looks straight at the origin and sees
    // both the box's top and its -z face.
    camera.GetTransform().SetPosition({0, 6, -6});
    camera.GetTransform().SetEulerAngles({45, 0, 0});
    MeshRenderer& box = MakeMesh({0, 0, 0}, {0.8f, 0.8f, 0.8f, 1});
    // Replaces the Unlit shader that MakeMesh sets, which would give both faces the same colour.
    box.GetMaterial().shader = "Lit";
    // Two units a side puts the top face at y = 1 and the front one at z = -1, the planes the two
    // probes lie on.
    box.size = {2, 2, 2};
    // The default light comes from above and in front: the top is lit most, the front less.
    const Vec3 top = camera.WorldToScreenPoint({0, 1, 0.3f});
    const Vec3 front = camera.WorldToScreenPoint({0, 0, -1});
    const Picture picture = Draw();
    const Rgb topPixel = PixelAt(picture, {top.x, top.y});
    const Rgb frontPixel = PixelAt(picture, {front.x, front.y});
    EXPECT_GT(topPixel.r, frontPixel.r + 10);
    EXPECT_GT(frontPixel.r, 60) << "the ambient light keeps the shaded side readable";
}

// Instancing: many objects of one shape and texture cost no more draw calls than one.
TEST_F(GlRendererTest, RepeatedMeshesShareTheirDrawCalls) {
    MakeCamera();
    MakeMesh({0, 0, 0}, {1, 1, 1, 1}).castShadow = true;
    Draw();
    // The baseline already includes the shadow's draw, as the first mesh casts one. Later meshes
    // may then add neither mesh draws nor shadow draws.
    const int one = renderer->LastFrameStats().drawCalls;
    // Lays the boxes out in 10 rows of 20: i = 45 gives x = 45 % 20 - 10 = -5 and z = 45 / 20 = 2.
    // They are green while the first is white, so a difference in colour must not split a batch.
    for (int i = 0; i < 200; ++i)
        MakeMesh({static_cast<float>(i % 20) - 10, 0, static_cast<float>(i / 20)}, {0, 1, 0, 1}).castShadow = true;
    Draw();
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, one);
    // Proves that the unchanged number of draw calls does not come from meshes being left out: 1 +
    // 200 are counted.
    EXPECT_EQ(renderer->LastFrameStats().meshes, 201);
}

TEST_F(GlRendererTest, TextIsDrawnInItsColourInsideItsRectangle) {
    Canvas& canvas = MakeCanvas();
    Camera& camera = MakeCamera();
    camera.skyTopColor = camera.skyHorizonColor = {0, 0, 0, 1};
    GameObject& object = scene().CreateObject("label", &canvas.GetTransform());
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetSizeDelta({600, 200});
    auto& label = object.AddComponent<TextLabel>();
    label.SetColor({1, 0.5f, 0, 1});
    label.fontSize = 120;
    // Draws a frame and counts the pixels at least half as bright as full red, split by whether
    // they fall in the label's rectangle. None may fall outside, and the count inside is returned.
    const auto inkInside = [&] {
        const Picture picture = Draw();
        const Rect screen = rect.ScreenRect();
        int ink = 0;
        int outside = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const std::uint8_t* p = picture.At(x, y);
                if (p[0] < 128) continue;
                // The label's green is half its red, and blending over the black sky scales both
                // alike, so the ratio holds on soft glyph edges too: 255 red goes with about 128
                // green.
                EXPECT_NEAR(p[1] * 2, p[0], 8) << "glyphs keep the label's colour";
                // The half pixel moves the test from the pixel's corner to its centre.
                screen.Contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}) ? ++ink : ++outside;
            }
        }
        EXPECT_EQ(outside, 0);
        return ink;
    };
    EXPECT_EQ(inkInside(), 0) << "no text, no ink";
    label.SetText("1250");
    const int small = inkInside();
    EXPECT_GT(small, 500);
    engine->SetScreenSize(1080, 1920);  // twice the pixels a canvas unit: sharp, not stretched
    const int large = inkInside();
    // Doubling both width and height should give four times the ink. The slack of 0.6 allows for
    // glyph edges, which do not grow exactly with the area.
    EXPECT_NEAR(static_cast<float>(large) / static_cast<float>(small), 4.0f, 0.6f);
}

// A second renderer after the first is gone (a window closed and opened again) works as the first.
TEST_F(GlRendererTest, StartsAgainAfterShuttingDown) {
    Canvas& canvas = MakeCanvas();
    const Image& image = MakeImage(canvas, "image", {0.5f, 0.5f}, {300, 300}, {1, 0, 1, 1});
    const Vec2 centre = image.GetComponent<RectTransform>()->ScreenRect().Center();
    EXPECT_TRUE(Near(PixelAt(Draw(), centre), {255, 0, 255}, 2));
    // The old renderer is destroyed before the new one is built. Assigning alone would construct
    // the second while the first is still alive, which is not the case under test.
    renderer.reset();
    renderer = std::make_unique<GlRenderer>();
    EXPECT_TRUE(Near(PixelAt(Draw(), centre), {255, 0, 255}, 2));
}

}  // namespace
