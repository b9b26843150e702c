// The frame's draw list, read without any GL context: what the world and the canvases put in it,
// in which order and where, and how the batches cut it into draws.
#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawBatches.h"
#include "platform/render/DrawList.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Most tests here build a small scene through the fixture's helpers, have the engine fill a draw
// list, and compare its meshes, sprites and canvas items with places, sizes and colours worked out
// by hand. The fixture owns one list that each build refills, so references into it show the
// latest build. The last test skips the engine: it writes lists by hand, plans them with
// DrawBatches and checks which item indices land in which draw, and in what order.
constexpr float TOLERANCE = 1e-4f;

// Compares axis by axis with EXPECT, so one failure reports each axis that is off. Callers with 2D
// points pad z with 0 on both sides.
void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, TOLERANCE) << what;
    EXPECT_NEAR(actual.y, expected.y, TOLERANCE) << what;
    EXPECT_NEAR(actual.z, expected.z, TOLERANCE) << what;
}

// The 1 in w lets the model's translation take part. The result drops w without dividing by it,
// which is right for models that only scale, turn and move.
Vec3 Apply(const Mat4& model, Vec3 point) { return Vec3{model * Vec4{point, 1}}; }

class DrawListTest : public EngineTest {
protected:
    // Returns a reference to the fixture's own list. A second call changes what an earlier
    // returned reference shows, so copy any value that must outlast the next build.
    const DrawList& Build() {
        engine->BuildDrawList(list);
        return list;
    }

    Camera& MakeCamera() {
        GameObject& object = scene().CreateObject("Camera");
        object.GetTransform().SetPosition({0, 5, -10});
        return object.AddComponent<Camera>();
    }
    // The position is local to the parent, so a scaled or moved parent changes where the mesh ends
    // up. Without a parent it is the world position.
    MeshRenderer& MakeMesh(const char* name, Vec3 position, Transform* parent = nullptr) {
        GameObject& object = scene().CreateObject(name, parent);
        object.GetTransform().SetLocalPosition(position);
        return object.AddComponent<MeshRenderer>();
    }
    Canvas& MakeCanvas(const char* name) {
        GameObject& object = scene().CreateObject(name);
        object.AddComponent<RectTransform>();
        return object.AddComponent<Canvas>();
    }
    // An element of `size` canvas units, centred on its parent.
    GameObject& MakeElement(const char* name, Transform& parent, Vec2 size = {200, 100}) {
        GameObject& object = scene().CreateObject(name, &parent);
        object.AddComponent<RectTransform>().SetSizeDelta(size);
        return object;
    }
    // The element keeps MakeElement's default of 200 x 100 units. Tests give images distinct
    // colours to recognise their items later, since the checks have no name to go by.
    Image& MakeImage(const char* name, Transform& parent, ColorRGBA color = {1, 1, 1, 1}) {
        auto& image = MakeElement(name, parent).AddComponent<Image>();
        image.SetColor(color);
        return image;
    }

    DrawList list;
};

TEST_F(DrawListTest, WorldHoldsTheVisibleRenderersWithTheirPlacesAndMaterials) {
    const Camera& camera = MakeCamera();
    GameObject& herd = scene().CreateObject("herd");
    herd.GetTransform().SetPosition({10, 0, 0});
    herd.GetTransform().SetLocalScale({2, 2, 2});
    MeshRenderer& body = MakeMesh("body", {0, 1, 0}, &herd.GetTransform());
    body.shape = MeshShape::Sphere;
    // Size and centre apply in the object's own space, before its transform. The unit corner (0.5,
    // 0.5, 0.5) becomes (0.5, 0.25, 0.5), then (0.5, 0.75, 0.5) with the centre and (0.5, 1.75,
    // 0.5) with the local position. The herd's scale of 2 and its x of 10 take it to (11, 3.5, 1).
    body.size = {1, 0.5f, 1};
    body.center = {0, 0.5f, 0};
    body.castShadow = true;
    Material& coat = body.GetMaterial();
    coat.shader = "Unlit";
    coat.texture = "Planks";
    coat.color = {0.5f, 0.25f, 0, 1};
    coat.mainTextureScale = {3, 2};
    // Two separate ways to be hidden: here the component is off, on the next line its whole object
    // is. Both must be left out for the mesh count of 1 below to hold.
    MakeMesh("hidden", {0, 0, 0}).SetEnabled(false);
    MakeMesh("inactive", {0, 0, 0}).GetGameObject().SetActive(false);
    GameObject& area = scene().CreateObject("area");
    area.GetTransform().SetPosition({0, 0.01f, 4});
    auto& ring = area.AddComponent<SpriteRenderer>();
    ring.size = {3, 2};
    ring.GetMaterial().shader = "FillRing";
    ring.GetMaterial().SetFloat("_Arc1", 90);

    const DrawList& drawn = Build();
    // An ASSERT, because the next lines dereference the optional camera.
    ASSERT_TRUE(drawn.camera);
    EXPECT_EQ(drawn.camera->view, camera.ViewMatrix());
    EXPECT_EQ(drawn.camera->projection, camera.ProjectionMatrix());
    EXPECT_EQ(drawn.skyHorizon, camera.skyHorizonColor);

    ASSERT_EQ(drawn.meshes.size(), 1u) << "disabled renderers and inactive objects draw nothing";
    const MeshItem& mesh = drawn.meshes[0];
    EXPECT_EQ(mesh.shape, MeshShape::Sphere);
    // The unit mesh's top corner: size and centre, then the object's place under its scaled parent.
    ExpectNear(Apply(mesh.model, {0.5f, 0.5f, 0.5f}), {10 + 2 * 0.5f, 2 * (1 + 0.5f + 0.25f), 2 * 0.5f}, "corner");
    EXPECT_FALSE(mesh.lit);
    // The material names its texture, while the item holds an index into TEXTURE_NAMES, so the
    // check goes back through the table.
    EXPECT_EQ(TEXTURE_NAMES[mesh.texture], std::string("Planks"));
    EXPECT_EQ(mesh.textureScale, Vec2(3, 2));
    EXPECT_EQ(mesh.color, coat.color);

    ASSERT_EQ(drawn.sprites.size(), 2u) << "the body's shadow, then the ring, in the scene's order";
    // The shadow comes from the body's castShadow, not from a sprite component. It comes first
    // because the herd was created before the area.
    const SpriteItem& shadow = drawn.sprites[0];
    EXPECT_EQ(shadow.shape, SpriteShape::Shadow);
    EXPECT_FALSE(shadow.fillRing);
    const Vec3 underBody = Apply(shadow.model, {0, 0, 0});
    // The body's own origin is at height 2, its local y of 1 doubled by the herd, so a shadow left
    // at the body would miss this limit clearly.
    EXPECT_LT(underBody.y, 0.05f) << "on the ground, not at the body's height";
    // Cast away from the sun, but near the spot under the body.
    const Vec2 cast = Vec2{underBody.x - 10, underBody.z};
    // A positive dot product means the shadow's shift from x = 10, z = 0 has a part along the
    // light's horizontal direction. The exact distance is left open, bounded only by the length
    // check that follows.
    EXPECT_GT(glm::dot(cast, Vec2{drawn.light.direction.x, drawn.light.direction.z}), 0) << "away from the sun";
    EXPECT_LT(glm::length(cast), 2.0f) << "near the spot under the body";
    EXPECT_LT(shadow.color.a, 0.4f) << "a raised body's shadow is fainter";
    const SpriteItem& area_ = drawn.sprites[1];
    EXPECT_TRUE(area_.fillRing);
    EXPECT_EQ(area_.emptyArc, 90);
    // The size also sits in the model: the quad's corner (0.5, 0.5) is 1.5 along x and 1 along z
    // from the centre at z = 4, which gives (1.5, 0.01, 5).
    EXPECT_EQ(area_.size, Vec2(3, 2));
    // The quad's y runs along the object's z: the ring lies flat.
    ExpectNear(Apply(area_.model, {0.5f, 0.5f, 0}), {1.5f, 0.01f, 5}, "ring corner");

    EXPECT_EQ(Build().meshes.size(), 1u) << "building again refills the list, it does not add to it";
}

TEST_F(DrawListTest, WithoutAMainCameraOnlyTheSkyAndTheCanvasesAreDrawn) {
    MakeMesh("unseen", {0, 0, 0});
    Canvas& canvas = MakeCanvas("Canvas");
    MakeImage("image", canvas.GetTransform());
    const DrawList& drawn = Build();
    EXPECT_FALSE(drawn.camera);
    EXPECT_TRUE(drawn.meshes.empty());
    // With no camera to supply sky colours, the list falls back to the camera class's default.
    EXPECT_EQ(drawn.skyTop, Camera::DEFAULT_SKY_TOP);
    EXPECT_EQ(drawn.canvas.size(), 1u);
}

// Root canvases bottom first (sortingOrder, then hierarchy); within one, parents before their
// children and earlier siblings before later ones.
TEST_F(DrawListTest, CanvasItemsComeInStackingOrderWhereTheLayoutPutsThem) {
    // Created first but given the higher sortingOrder, so creation order alone would give the
    // wrong result: the items of "bottom" must still come first.
    Canvas& top = MakeCanvas("top");
    top.sortingOrder = 1;
    Canvas& bottom = MakeCanvas("bottom");
    Image& panel = MakeImage("panel", top.GetTransform(), {1, 0, 0, 1});
    // The scale reaches the children too: "inner" is drawn at half size, and its offset of (100,
    // 40) counts as (50, 20) canvas units.
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    Image& inner = MakeImage("inner", panel.GetTransform(), {0, 1, 0, 1});
    inner.GetComponent<RectTransform>()->SetAnchoredPosition({100, 40});
    MakeImage("sibling", top.GetTransform(), {0, 0, 1, 1});
    MakeImage("below", bottom.GetTransform(), {1, 1, 0, 1});
    MakeImage("disabled", bottom.GetTransform()).SetEnabled(false);
    // A width of 0 covers no pixels, so this image yields no item. With the disabled one also
    // gone, four of the six images remain.
    MakeImage("flat", bottom.GetTransform()).GetComponent<RectTransform>()->SetSizeDelta({0, 100});

    const DrawList& drawn = Build();
    ASSERT_EQ(drawn.canvas.size(), 4u);
    // Yellow is "below", red "panel", green "inner", blue "sibling". Green before blue shows that
    // a panel's children are listed before the panel's next sibling.
    const std::vector<ColorRGBA> order{{1, 1, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(drawn.canvas[i].color, order[i]) << i;

    // Each item covers the pixels its element's screen rectangle says (screen y runs down).
    const char* names[] = {"below", "panel", "inner", "sibling"};
    const float height = static_cast<float>(engine->GetScreen().height);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const CanvasItem& item = drawn.canvas[i];
        // Looked up by name, so the names must stay unique in the scene and in the same order as
        // the colours above.
        const Rect screen = scene().FindObject(names[i])->GetComponent<RectTransform>()->ScreenRect();
        const Vec2 min = item.ToPixels(item.rectMin);
        const Vec2 max = item.ToPixels(item.rectMin + item.rectSize);
        // Item pixels run up from the bottom while the screen rectangle runs down from the top, so
        // the item's lower edge is the height minus the rectangle's y and its height.
        ExpectNear({min, 0}, {screen.x, height - screen.y - screen.height, 0}, names[i]);
        ExpectNear({max, 0}, {screen.x + screen.width, height - screen.y, 0}, names[i]);
    }
}

TEST_F(DrawListTest, ATurnedElementTurnsAboutItsPivotAndCarriesItsChildrenAlong) {
    Canvas& canvas = MakeCanvas("Canvas");
    Image& hand = MakeImage("hand", canvas.GetTransform());  // 200 x 100 about its centre
    hand.GetTransform().SetLocalEulerAngles({0, 0, 90});
    Image& tip = MakeImage("tip", hand.GetTransform());
    tip.GetComponent<RectTransform>()->SetAnchoredPosition({50, 0});
    tip.GetTransform().SetLocalEulerAngles({0, 0, 30});

    const DrawList& drawn = Build();
    ASSERT_EQ(drawn.canvas.size(), 2u);
    // The item keeps its rectangle unturned, in canvas units about the pivot, with the turn stored
    // beside it in radians. ToPixels applies the turn and the scale, so the points below are given
    // as if the element were upright.
    const CanvasItem& turned = drawn.canvas[0];
    EXPECT_NEAR(turned.rotation, glm::radians(90.0f), TOLERANCE);
    const Vec2 pivot = turned.ToPixels(Vec2{0});
    // A quarter turn counter-clockwise: the right edge's middle now lies above the pivot.
    ExpectNear({turned.ToPixels({100, 0}) - pivot, 0}, {0, 100 * turned.scaleFactor, 0}, "right edge");
    ExpectNear({turned.ToPixels({0, 50}) - pivot, 0}, {-50 * turned.scaleFactor, 0, 0}, "top edge");

    const CanvasItem& child = drawn.canvas[1];
    EXPECT_NEAR(child.rotation, glm::radians(120.0f), TOLERANCE) << "the turns add up";
    // The tip sits 50 units to the right in the hand's own frame. The hand's quarter turn swings
    // that offset to 50 units straight up.
    ExpectNear({child.ToPixels(Vec2{0}) - pivot, 0}, {0, 50 * child.scaleFactor, 0}, "moved with its parent");

    // What pointers hit is the upright box around the turned element.
    const Rect box = hand.GetComponent<RectTransform>()->Layout().CanvasRect();
    // A 200 x 100 element turned by 90 degrees fills a box 100 wide and 200 high.
    EXPECT_NEAR(box.width, 100, TOLERANCE);
    EXPECT_NEAR(box.height, 200, TOLERANCE);
}

TEST_F(DrawListTest, CanvasGroupsFoldTheirAlphaIntoTheItemsBelowThem) {
    Canvas& canvas = MakeCanvas("Canvas");
    // The panels carry a group but no image, so they add no items themselves and the count below
    // covers images alone.
    GameObject& panel = MakeElement("panel", canvas.GetTransform());
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    GameObject& nested = MakeElement("nested", panel.GetTransform());
    nested.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    MakeImage("faded twice", nested.GetTransform(), {1, 1, 1, 0.8f});
    GameObject& fresh = MakeElement("fresh", panel.GetTransform());
    auto& ignoring = fresh.AddComponent<CanvasGroup>();
    ignoring.SetAlpha(0.9f);
    // Cuts the chain above this group: the image gets 0.9, where folding in the panel's 0.5 would
    // give 0.45.
    ignoring.ignoreParentGroups = true;
    MakeImage("own group only", fresh.GetTransform());
    GameObject& gone = MakeElement("gone", canvas.GetTransform());
    gone.AddComponent<CanvasGroup>().SetAlpha(0);
    MakeImage("under a faded-out group", gone.GetTransform());

    const DrawList& drawn = Build();
    ASSERT_EQ(drawn.canvas.size(), 2u) << "a group at alpha 0 hides its whole subtree";
    // The image's own alpha multiplies with both groups: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_NEAR(drawn.canvas[0].color.a, 0.8f * 0.5f * 0.5f, TOLERANCE);
    EXPECT_NEAR(drawn.canvas[1].color.a, 0.9f, TOLERANCE);
}

TEST_F(DrawListTest, TextsCarryTheLabelsStringAtTheScreensPixelSize) {
    Canvas& canvas = MakeCanvas("Canvas");  // 540x960 against 1080x1920: half a pixel a unit
    GameObject& element = MakeElement("score", canvas.GetTransform(), {600, 120});
    auto& label = element.AddComponent<TextLabel>();
    label.SetText("1250");
    label.fontSize = 72;
    label.font = "DejaVuSans";
    label.alignment = TextAlignment::Right;
    label.SetColor({1, 0.5f, 0, 1});
    MakeElement("empty", canvas.GetTransform()).AddComponent<TextLabel>();

    const DrawList& drawn = Build();
    ASSERT_EQ(drawn.canvas.size(), 1u) << "an empty text draws nothing";
    const CanvasItem& item = drawn.canvas[0];
    EXPECT_EQ(item.kind, CanvasItem::Kind::Text);
    EXPECT_EQ(item.text.label, label.Handle());
    EXPECT_EQ(item.text.text, "1250");
    // Because the item only views the string, changing or destroying the label after a build can
    // leave the view dangling until the list is built again.
    EXPECT_EQ(item.text.text.data(), label.Text().data()) << "a view of the label's string, not a copy";
    EXPECT_EQ(item.text.font, "DejaVuSans");
    // Font size and wrap width are already in pixels, 72 * 0.5 = 36 and 600 * 0.5 = 300, while
    // rectSize below stays in canvas units.
    EXPECT_EQ(item.text.pixelSize, 36);
    EXPECT_EQ(item.text.wrapWidth, 300);
    EXPECT_EQ(item.text.alignment, TextAlignment::Right);
    EXPECT_EQ(item.rectSize, Vec2(600, 120));
    EXPECT_EQ(item.color, label.Color());
}

TEST_F(DrawListTest, APlayingParticleEffectDrawsItsParticlesFlyingOutAndFading) {
    Canvas& canvas = MakeCanvas("Canvas");
    GameObject& element = MakeElement("burst", canvas.GetTransform(), {10, 10});
    auto& effect = element.AddComponent<ParticleEffect>();
    effect.count = 6;
    effect.duration = 0.5f;
    effect.speed = 600;
    // Without gravity the particles fly straight, so distance from the centre is speed times time
    // and can be bounded below.
    effect.gravity = 0;
    effect.size = 20;
    effect.sprite = "Star";
    EXPECT_TRUE(Build().canvas.empty()) << "nothing before a play";

    effect.Play();
    RunFrames(15);  // a quarter of a second, half its life
    const DrawList& drawn = Build();
    ASSERT_EQ(drawn.canvas.size(), 6u);
    for (const CanvasItem& item : drawn.canvas) {
        EXPECT_EQ(item.kind, CanvasItem::Kind::Image);
        EXPECT_EQ(item.sprite, SpriteShape::Star);
        EXPECT_NEAR(item.rectSize.x, 15, TOLERANCE) << "shrunk by a quarter";
        EXPECT_NEAR(item.color.a, 0.5f, TOLERANCE) << "half faded";
        // The middle of the particle's rectangle, measured from the element's pivot. After 0.25 s
        // at 600 units a second it lies between 75 and 150 units out.
        const float out = glm::length(item.rectMin + item.rectSize * 0.5f);
        EXPECT_GE(out, 0.5f * 600 * 0.25f - TOLERANCE) << "at half the speed at least";
        EXPECT_LE(out, 600 * 0.25f + TOLERANCE);
    }
    // Copied by value, since the next Build refills the list that drawn refers to.
    const Vec2 first = drawn.canvas[0].rectMin;

    effect.Play();
    // The same number of frames as the first play, so a different place can come only from a new
    // scatter, not from a different age.
    RunFrames(15);
    EXPECT_NE(Build().canvas[0].rectMin, first) << "every play scatters anew";
    // 15 + 16 = 31 frames, one more than the 30 that half a second takes, so the check does not
    // hinge on the exact last frame.
    RunFrames(16);
    EXPECT_TRUE(Build().canvas.empty()) << "gone at the end of its life";
}

// Batching is planned on hand-made lists: only the fields it reads are set.
MeshItem Mesh(MeshShape shape, std::size_t texture = 0, float alpha = 1, float depth = 0) {
    MeshItem mesh;
    mesh.shape = shape;
    mesh.texture = texture;
    // An alpha below 1 is what sends a mesh to the see-through pass in the cases below.
    mesh.color.a = alpha;
    // Larger means farther from the camera. It matters for the order of see-through meshes; the
    // solid case leaves it at 0.
    mesh.depth = depth;
    return mesh;
}

CanvasItem Item(CanvasItem::Kind kind) {
    CanvasItem item;
    item.kind = kind;
    return item;
}

struct ExpectedBatch {
    DrawPass pass;
    // Indices into the list the pass draws from: meshes for Solid and SeeThrough, sprites for
    // Sprites, canvas items for Canvas.
    std::vector<std::uint32_t> items;

    friend bool operator==(const ExpectedBatch&, const ExpectedBatch&) = default;
    // Lets gtest print a failed comparison as pass numbers and indices rather than raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const ExpectedBatch& batch) {
        out << "pass " << static_cast<int>(batch.pass) << " [";
        for (const std::uint32_t item : batch.items) out << " " << item;
        return out << " ]";
    }
};

struct BatchCase {
    const char* name;
    bool camera;
    std::vector<MeshItem> meshes;
    // Just a count: the sprites are default-made, as they go into one draw whatever they hold.
    std::size_t sprites;
    std::vector<CanvasItem::Kind> canvas;
    std::vector<ExpectedBatch> expected;
};

TEST(DrawBatchesTest, CutsTheListIntoInstancedDraws) {
    constexpr auto BOX = MeshShape::Box;
    constexpr auto SPHERE = MeshShape::Sphere;
    constexpr auto IMAGE = CanvasItem::Kind::Image;
    constexpr auto TEXT = CanvasItem::Kind::Text;
    using enum DrawPass;
    // In the see-through case the depths 9, 7, 6, 5, 5 give the order 1, 2, 3, 0, 5: equal depths
    // keep the scene's order, and the solid mesh 4 is drawn before them. In the canvas case the
    // texts are items 1, 3 and 6. Item 3 is the second text, so it opens a new batch, images 4 and
    // 5 join it, and item 6 opens the third.
    const BatchCase cases[] = {
        {"solid meshes gather by shape, then texture, each batch in the scene's order",
         true,
         {Mesh(SPHERE), Mesh(BOX, 3), Mesh(BOX), Mesh(SPHERE), Mesh(BOX)},
         0,
         {},
         {{Solid, {2, 4}}, {Solid, {1}}, {Solid, {0, 3}}}},
        {"see-through meshes go from the farthest, joined only where neighbours look alike",
         true,
         {Mesh(BOX, 0, 0.5f, 5), Mesh(BOX, 0, 0.5f, 9), Mesh(SPHERE, 0, 0.5f, 7), Mesh(SPHERE, 0, 0.5f, 6), Mesh(BOX),
          Mesh(BOX, 0, 0.5f, 5)},
         0,
         {},
         {{Solid, {4}}, {SeeThrough, {1}}, {SeeThrough, {2, 3}}, {SeeThrough, {0, 5}}}},
        {"the sprites are one draw, after the meshes", true, {Mesh(BOX)}, 3, {}, {{Solid, {0}}, {Sprites, {0, 1, 2}}}},
        {"canvas items join until a second text needs a picture of its own",
         true,
         {},
         0,
         {IMAGE, TEXT, IMAGE, TEXT, IMAGE, IMAGE, TEXT},
         {{Canvas, {0, 1, 2}}, {Canvas, {3, 4, 5}}, {Canvas, {6}}}},
        {"without a camera there is no world to draw", false, {Mesh(BOX)}, 2, {IMAGE}, {{Canvas, {0}}}},
    };
    DrawBatches batches;  // one for every case: planning again starts afresh
    for (const BatchCase& c : cases) {
        DrawList list;
        // A default camera is enough: the plan depends on whether there is one, and these cases
        // set no matrices.
        if (c.camera) list.camera = DrawCamera{};
        list.meshes = c.meshes;
        list.sprites.resize(c.sprites);
        for (const CanvasItem::Kind kind : c.canvas) list.canvas.push_back(Item(kind));
        batches.Plan(list);
        std::vector<ExpectedBatch> planned;
        std::size_t next = 0;
        for (const DrawBatch& batch : batches.Batches()) {
            // Starting from 0, each batch must begin where the last one ended, so the batches
            // share one index array without gaps or overlaps.
            EXPECT_EQ(batch.first, next) << c.name << ": the batches' items follow one another";
            next += batch.count;
            const auto items = batches.Items(batch);
            planned.push_back({batch.pass, {items.begin(), items.end()}});
        }
        // Compares whole vectors, so a missing, extra or misplaced batch fails as well as a wrong
        // index.
        EXPECT_EQ(planned, c.expected) << c.name;
    }
}

}  // namespace
