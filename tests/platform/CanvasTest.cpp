/*
 * Checks the rules of UI layout and fill: how a canvas scales to the screen, how a rect follows
 * from anchors, pivot and size, how group alphas combine, and which points of a partly filled
 * image count as filled. The fixture builds one canvas object, and Element hangs rects below it or
 * below one another. The tests set values and read the results back with no frame run in between,
 * so a change has to show at once. Apart from the test that resizes the screen, expected pixels
 * rest on a 540x960 screen at scale 0.5.
 */
#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <string>

using platform::Canvas;
using platform::CanvasGroup;
using platform::FillMethod;
using platform::GameObject;
using platform::Image;
using platform::Rect;
using platform::RectTransform;
using platform::Vec2;

namespace {

// Compares field by field with non-fatal checks, so one failure shows which of the four numbers
// are off, and `what` tells which table row or element it was.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    constexpr float TOLERANCE = 1e-3f;
    EXPECT_NEAR(actual.x, expected.x, TOLERANCE) << what;
    EXPECT_NEAR(actual.y, expected.y, TOLERANCE) << what;
    EXPECT_NEAR(actual.width, expected.width, TOLERANCE) << what;
    EXPECT_NEAR(actual.height, expected.height, TOLERANCE) << what;
}

class CanvasTest : public EngineTest {
protected:
    CanvasTest() : canvasObject(scene().CreateObject("Canvas")), canvas(canvasObject.AddComponent<Canvas>()) {
        canvasObject.AddComponent<RectTransform>();
    }

    // The new object is parented to the given object's transform, so its anchors refer to that
    // parent's rect. Callers that need the object itself go back through GetGameObject.
    RectTransform& Element(const char* name, GameObject& parent) {
        return scene().CreateObject(name, &parent.GetTransform()).AddComponent<RectTransform>();
    }

    // Must stay declared above canvas: members are initialised in declaration order, and canvas is
    // made by adding a component to this object.
    GameObject& canvasObject;
    Canvas& canvas;
};

TEST_F(CanvasTest, ScaleFactorMatchesTheReferenceResolutionToTheScreen) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // At 1080x1080 the width ratio is 1080/1080 = 1 and the height ratio 1080/1920 = 0.5625. At
    // 540x960 both are 0.5, so there the match value must make no difference.
    const Case cases[] = {
        {540, 960, 0.0f, 0.5f},  // the headless screen: half the reference either way
        {540, 960, 1.0f, 0.5f},      {1080, 1920, 0.5f, 1.0f}, {1080, 1080, 0.0f, 1.0f},  // by width
        {1080, 1080, 1.0f, 0.5625f},                                                      // by height
        {1080, 1080, 0.5f, 0.75f},  // halfway on a log scale: sqrt(1 * 0.5625), not their mean
    };
    for (const Case& c : cases) {
        engine->SetScreenSize(c.width, c.height);
        canvas.matchWidthOrHeight = c.match;
        const std::string what =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f) << what;
        // The canvas size is the screen size divided by the scale: 1080x1080 at scale 0.75 is
        // 1440x1440 canvas units. The tolerance is wider than the scale's because the division
        // magnifies a small error in the scale.
        EXPECT_NEAR(canvas.Size().x, static_cast<float>(c.width) / c.scale, 1e-2f) << what;
        EXPECT_NEAR(canvas.Size().y, static_cast<float>(c.height) / c.scale, 1e-2f) << what;
    }
}

// The canvas is 1080x1920 canvas units on the 540x960 screen: half a pixel a unit, y flipped.
TEST_F(CanvasTest, RectFollowsAnchorsPivotAndSizeDelta) {
    // The local rect is measured from the element's pivot in canvas units with y up. The screen
    // rect is in pixels with y down, and its x and y are the top left corner.
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect local;
        Rect screen;
    };
    // sizeDelta is added to the span between the anchors: stretched over 1080x1920 with (-100,
    // -200) gives 980x1720, while equal anchors span nothing and leave sizeDelta as the size. For
    // the bottom left case, the top edge is at 20 + 50 = 70 units, so its screen y is (1920 - 70)
    // / 2 = 925.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {-100, -50, 200, 100},
         {220, 455, 100, 50}},
        {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0, 100, 50}, {5, 925, 50, 25}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {-100, -50, 100, 50}, {485, 10, 50, 25}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-100, -200},
         {-490, -860, 980, 1720},
         {25, 50, 490, 860}},
        {"bar across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {-540, -200, 1080, 200}, {0, 0, 540, 100}},
        {"pivot at its top left",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {100, -100},
         {200, 100},
         {0, -100, 200, 100},
         {320, 530, 100, 50}},
    };
    for (const Case& c : cases) {
        // Each case gets an element of its own, so no anchor or size carries over from the row
        // before. The earlier ones stay under the canvas as siblings and must not affect the
        // result.
        RectTransform& rect = Element(c.name, canvasObject);
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetAnchoredPosition(c.anchoredPosition);
        rect.SetSizeDelta(c.sizeDelta);
        ExpectRect(rect.LocalRect(), c.local, std::string(c.name) + ": local rect");
        ExpectRect(rect.ScreenRect(), c.screen, std::string(c.name) + ": screen rect");
    }
}

TEST_F(CanvasTest, ChildrenLayOutInTheirParentsScaledRect) {
    RectTransform& panel = Element("panel", canvasObject);
    panel.SetSizeDelta({400, 400});
    panel.SetLocalScale({0.5f, 0.5f, 1});  // 200x200 canvas units around the canvas centre (540, 960)
    RectTransform& badge = Element("badge", panel.GetGameObject());
    // Both anchors on the parent's top right and the pivot on the badge's own bottom left put the
    // badge wholly outside the panel, so its place depends on the panel's scaled corner.
    badge.SetAnchorMin({1, 1});
    badge.SetAnchorMax({1, 1});
    badge.SetPivot({0, 0});
    badge.SetSizeDelta({100, 100});
    RectTransform& fill = Element("fill", badge.GetGameObject());
    fill.SetAnchorMin({0, 0});
    fill.SetAnchorMax({1, 1});
    fill.SetSizeDelta({0, 0});

    // The badge's bottom left sits on the panel's top right corner (640, 1060), at half scale.
    ExpectRect(badge.ScreenRect(), {320, 405, 25, 25}, "badge");
    ExpectRect(fill.ScreenRect(), {320, 405, 25, 25}, "a child stretched over its parent");
    EXPECT_NEAR(badge.ScreenPosition().x, 320, 1e-3f);
    // ScreenPosition gives the pivot, here the bottom left corner: (1920 - 1060) / 2 = 430, which
    // is the rect's top 405 plus its height 25.
    EXPECT_NEAR(badge.ScreenPosition().y, 430, 1e-3f);
    // The way back undoes both scales and the flip: 12.5 pixels right of and above the pivot are
    // 25 canvas units, or 50 units inside the half-scaled badge.
    const Vec2 local = badge.ScreenToLocal({332.5f, 417.5f});  // the badge's centre on the screen
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, 50, 1e-3f);

    // The canvas's own rect covers the canvas, whatever its fields say.
    RectTransform& canvasRect = *canvasObject.GetComponent<RectTransform>();
    canvasRect.SetSizeDelta({5, 5});
    EXPECT_EQ(canvasRect.SizeDelta(), (Vec2{1080, 1920}));
    ExpectRect(canvasRect.ScreenRect(), {0, 0, 540, 960}, "canvas");
}

TEST_F(CanvasTest, CanvasGroupsMultiplyIntoTheEffectiveAlpha) {
    GameObject& panel = Element("panel", canvasObject).GetGameObject();
    GameObject& row = Element("row", panel).GetGameObject();
    Image& icon = Element("icon", row).GetGameObject().AddComponent<Image>();
    icon.SetColor({1, 1, 1, 0.5f});
    CanvasGroup& outer = panel.AddComponent<CanvasGroup>();
    CanvasGroup& inner = row.AddComponent<CanvasGroup>();
    outer.SetAlpha(0.5f);
    inner.SetAlpha(0.4f);
    // The image's own alpha comes first, then both groups above it: 0.5 * 0.5 * 0.4 = 0.1.
    EXPECT_NEAR(icon.EffectiveAlpha(), 0.5f * 0.5f * 0.4f, 1e-6f);

    inner.ignoreParentGroups = true;
    // Ignoring the parents drops the outer group but keeps the inner group's own 0.4, giving 0.2.
    EXPECT_NEAR(icon.EffectiveAlpha(), 0.5f * 0.4f, 1e-6f);
    inner.ignoreParentGroups = false;
    inner.SetEnabled(false);
    EXPECT_NEAR(icon.EffectiveAlpha(), 0.5f * 0.5f, 1e-6f) << "a disabled group has no effect";
    // Alpha is clamped to 1, so the comparison can be exact.
    outer.SetAlpha(3);
    EXPECT_EQ(outer.Alpha(), 1.0f);
}

TEST_F(CanvasTest, FillDrawsTheFilledPartOnly) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vec2 uv;
        bool filled;
    };
    // The uv origin is the bottom left. Radial cases measure the angle around the centre (0.5,
    // 0.5): (0.1, 0.45) lies about 83 degrees clockwise from straight down, just inside a quarter
    // turn. With amount 0 even (0.5, 0.1), right on the starting edge, must count as empty, and
    // FillMethod::None ignores the amount altogether.
    const Case cases[] = {
        {FillMethod::None, 0, true, 0.0f, {0.9f, 0.9f}, true},
        {FillMethod::Horizontal, 0, true, 0.3f, {0.2f, 0.5f}, true},
        {FillMethod::Horizontal, 0, true, 0.3f, {0.4f, 0.5f}, false},
        {FillMethod::Horizontal, 1, true, 0.3f, {0.8f, 0.5f}, true},  // from the right
        {FillMethod::Horizontal, 1, true, 0.3f, {0.2f, 0.5f}, false},
        {FillMethod::Vertical, 0, true, 0.5f, {0.5f, 0.4f}, true},
        {FillMethod::Vertical, 0, true, 0.5f, {0.5f, 0.6f}, false},
        // A quarter pie from the bottom: clockwise it sweeps to the left, else to the right.
        {FillMethod::Radial360, 0, true, 0.25f, {0.4f, 0.1f}, true},
        {FillMethod::Radial360, 0, true, 0.25f, {0.1f, 0.45f}, true},
        {FillMethod::Radial360, 0, true, 0.25f, {0.9f, 0.45f}, false},
        {FillMethod::Radial360, 0, false, 0.25f, {0.9f, 0.45f}, true},
        {FillMethod::Radial360, 0, false, 0.25f, {0.1f, 0.45f}, false},
        {FillMethod::Radial360, 2, true, 0.25f, {0.9f, 0.6f}, true},  // from the top, clockwise: to the right
        {FillMethod::Radial360, 2, true, 0.25f, {0.1f, 0.6f}, false},
        {FillMethod::Radial360, 0, true, 0.0f, {0.5f, 0.1f}, false},
        {FillMethod::Radial360, 0, true, 1.0f, {0.9f, 0.9f}, true},
    };
    Image& image = canvasObject.AddComponent<Image>();
    // One image serves all rows, so each row sets all four fill settings to keep the previous row
    // from leaking in.
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.SetFillAmount(c.amount);
        EXPECT_EQ(image.IsFilledAt(c.uv), c.filled) << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                                    << (c.clockwise ? " clockwise " : " counter-clockwise ") << c.amount
                                                    << " at (" << c.uv.x << ", " << c.uv.y << ")";
    }
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.FillAmount(), 1.0f);
}

}  // namespace
