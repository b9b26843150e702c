#include "platform/gl/GlRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlShaders.h"
#include "platform/gl/TextCache.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Blob shadows: where the ground is, how much larger than the object's footprint, and how they
// shrink and fade as the object rises.
// NOTE: the ground is taken as the plane y = 0, which every level lies on; nothing is ray cast.
constexpr float GROUND_HEIGHT = 0.0f;
constexpr float SHADOW_LIFT = 0.02f;
constexpr float SHADOW_SPREAD = 1.15f;
constexpr float SHADOW_ALPHA = 0.38f;
constexpr float SHADOW_SHRINK_PER_METRE = 0.1f;
constexpr float SHADOW_FADE_PER_METRE = 0.2f;
constexpr ColorRGBA SHADOW_COLOR{0.12f, 0.14f, 0.25f, 1};
// Fog starts this far from the camera and is as thick as it gets at the second distance.
constexpr Vec2 FOG_RANGE{45, 110};

// One instance of either program: a model matrix, a colour and two parameter vectors
// (meshes: texture offset and scale, then flags; sprites: shape and fill).
struct Instance {
    Mat4 model{1};
    Vec4 color{1};
    Vec4 a{0};
    Vec4 b{0};
};
constexpr GLuint FIRST_INSTANCE_ATTRIBUTE = 2;
constexpr GLuint INSTANCE_ATTRIBUTES = 7;  // four matrix columns, colour, a, b

// The geometry: every shape's mesh, then the sprite quad, in one vertex and one index buffer.
constexpr std::size_t SHAPE_COUNT = EnumNames<MeshShape>.size();
constexpr std::size_t QUAD = SHAPE_COUNT;

struct IndexRange {
    GLsizei first = 0;
    GLsizei count = 0;
};

// A stretch of the instance list drawn with one call.
struct Batch {
    std::size_t mesh = 0;  // a MeshShape, or QUAD
    GLuint texture = 0;
    std::size_t firstInstance = 0;
    std::size_t count = 0;
};

// Orders solid meshes so that equal shapes and textures sit together.
struct SortKey {
    std::uint64_t key = 0;
    std::size_t instance = 0;
};

Vec4 ToVec4(ColorRGBA c) { return {c.r, c.g, c.b, c.a}; }
Vec3 ToVec3(ColorRGBA c) { return {c.r, c.g, c.b}; }
// A canvas element's colour under the alpha of the canvas groups above it.
Vec4 Faded(ColorRGBA c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// The sprite quad (x-y) laid flat in the object's x-z plane, size.x along x and size.y along z.
Mat4 GroundQuad(Vec2 size) {
    Mat4 m{0};
    m[0] = Vec4{size.x, 0, 0, 0};
    m[1] = Vec4{0, 0, size.y, 0};
    m[2] = Vec4{0, 1, 0, 0};
    m[3] = Vec4{0, 0, 0, 1};
    return m;
}

const Material& FirstMaterial(const Renderer& renderer) {
    static const Material DEFAULT_MATERIAL;
    return renderer.materials.empty() ? DEFAULT_MATERIAL : renderer.materials.front();
}

// See-through drawing: colour blended by its alpha over what is drawn, and no depth written, so
// that a see-through surface hides nothing drawn after it.
void EnableBlending() {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
}

bool Drawable(const GameObject& object) { return object.ActiveInHierarchy() && !object.IsDestroyPending(); }

}  // namespace

struct GlRenderer::Backend {
    GlProgram meshProgram{"mesh", shaders::MESH_VERTEX, shaders::MESH_FRAGMENT};
    GlProgram spriteProgram{"sprite", shaders::SPRITE_VERTEX, shaders::SPRITE_FRAGMENT};
    GlProgram skyProgram{"sky", shaders::SKY_VERTEX, shaders::SKY_FRAGMENT};
    TextCache texts;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0;  // instances the buffer holds
    std::array<IndexRange, SHAPE_COUNT + 1> ranges{};
    GLuint whiteTexture = 0;
    std::vector<std::pair<std::string, GLuint>> textures;  // procedural ones, made when first used

    // Rebuilt every frame, their storage kept.
    std::vector<Instance> instances;
    std::vector<Instance> solid;
    std::vector<SortKey> solidOrder;
    std::vector<Batch> batches;
    struct Blended {
        float depth;
        std::size_t order;  // ties keep the scene's order
        Instance instance;
        std::size_t mesh;
        GLuint texture;
    };
    std::vector<Blended> blended;  // see-through meshes, drawn back to front
    std::vector<Instance> groundSprites;
    // Where the world's batches end: solid meshes, then see-through ones, then ground sprites.
    std::size_t solidBatchesEnd = 0;
    std::size_t blendedBatchesEnd = 0;
    std::size_t worldBatchesEnd = 0;
    RenderStats stats;

    Backend();
    ~Backend();
    void BuildGeometry();
    GLuint Texture(const std::string& name);

    void Render(Engine& engine, int width, int height);
    void CollectWorld(const Scene& scene, const Camera& camera);
    void AddMesh(const MeshRenderer& renderer, const Camera& camera);
    void AddShadow(const MeshRenderer& renderer);
    void AddSprite(const SpriteRenderer& renderer);
    void CollectCanvases(Engine& engine);
    void CollectElement(const Transform& transform, const Canvas& root, float scaleFactor,
                        const RectLayout& parentLayout, const CanvasGroup::State& parentGroups);
    void AddImage(const Image& image, const RectLayout& layout, float scaleFactor, float alpha);
    void AddText(const TextLabel& label, const RectLayout& layout, float scaleFactor, float alpha);
    void AddCanvasQuad(const RectLayout& layout, const Rect& local, float scaleFactor, Vec4 color, Vec4 shape,
                       Vec4 fill, GLuint texture);

    void Append(const Instance& instance, std::size_t mesh, GLuint texture, std::size_t runStart);

    void Upload();
    void PointInstances(std::size_t firstInstance);
    void Draw(const Batch& batch);
    void DrawSky(const Camera* camera);
    void DrawWorld(const Camera& camera, const Light::Settings& light);
    void DrawCanvases(int width, int height);
};

GlRenderer::Backend::Backend() {
    BuildGeometry();
    const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlRenderer::Backend::~Backend() {
    for (auto& [name, texture] : textures) glDeleteTextures(1, &texture);
    glDeleteTextures(1, &whiteTexture);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

void GlRenderer::Backend::BuildGeometry() {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    auto append = [&](const MeshData& mesh, std::size_t slot) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        ranges[slot] = {static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(mesh.indices.size())};
        vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
        for (std::uint32_t index : mesh.indices) indices.push_back(base + index);
    };
    for (std::size_t shape = 0; shape < SHAPE_COUNT; ++shape) append(BuildMesh(static_cast<MeshShape>(shape)), shape);
    MeshData quad;
    quad.vertices = {
        {{-0.5f, -0.5f, 0}, {0, 0}}, {{0.5f, -0.5f, 0}, {1, 0}}, {{0.5f, 0.5f, 0}, {1, 1}}, {{-0.5f, 0.5f, 0}, {0, 1}}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    append(quad, QUAD);

    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint i = 0; i < INSTANCE_ATTRIBUTES; ++i) {
        glEnableVertexAttribArray(FIRST_INSTANCE_ATTRIBUTE + i);
        glVertexAttribDivisor(FIRST_INSTANCE_ATTRIBUTE + i, 1);
    }
    glBindVertexArray(0);
}

GLuint GlRenderer::Backend::Texture(const std::string& name) {
    if (name.empty()) return whiteTexture;
    for (const auto& [known, texture] : textures)
        if (known == name) return texture;
    const auto image = BuildTexture(name);
    if (!image) return whiteTexture;  // the data check reports unknown names
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    textures.emplace_back(name, texture);
    return texture;
}

void GlRenderer::Backend::Render(Engine& engine, int width, int height) {
    stats = {};
    instances.clear();
    batches.clear();
    solidBatchesEnd = blendedBatchesEnd = worldBatchesEnd = 0;

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindVertexArray(vertexArray);
    glActiveTexture(GL_TEXTURE0);

    const Camera* camera = Camera::Main(engine.GetScene());
    if (camera) CollectWorld(engine.GetScene(), *camera);
    CollectCanvases(engine);
    Upload();
    DrawSky(camera);
    if (camera) DrawWorld(*camera, Light::Of(engine.GetScene()));
    DrawCanvases(width, height);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    texts.EndFrame();
}

void GlRenderer::Backend::CollectWorld(const Scene& scene, const Camera& camera) {
    solid.clear();
    solidOrder.clear();
    blended.clear();
    groundSprites.clear();
    for (const auto& object : scene.Objects()) {
        if (!Drawable(*object)) continue;
        for (const auto& component : object->Components()) {
            if (!component->Enabled()) continue;
            if (const auto* mesh = dynamic_cast<const MeshRenderer*>(component.get())) {
                AddMesh(*mesh, camera);
                if (mesh->castShadow) AddShadow(*mesh);
            } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
                AddSprite(*sprite);
            }
        }
    }

    // Solid meshes by shape and texture, each run one instanced draw.
    std::sort(solidOrder.begin(), solidOrder.end(), [](const SortKey& a, const SortKey& b) {
        return a.key != b.key ? a.key < b.key : a.instance < b.instance;
    });
    for (const SortKey& entry : solidOrder)
        Append(solid[entry.instance], static_cast<std::size_t>(entry.key >> 32),
               static_cast<GLuint>(entry.key & 0xffffffffu), 0);
    solidBatchesEnd = batches.size();

    // See-through meshes from the farthest, joined into a batch only where neighbours agree.
    std::sort(blended.begin(), blended.end(), [](const Blended& a, const Blended& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    for (const Blended& entry : blended) Append(entry.instance, entry.mesh, entry.texture, solidBatchesEnd);
    blendedBatchesEnd = batches.size();

    if (!groundSprites.empty()) {
        batches.push_back({QUAD, whiteTexture, instances.size(), groundSprites.size()});
        instances.insert(instances.end(), groundSprites.begin(), groundSprites.end());
    }
    worldBatchesEnd = batches.size();
}

void GlRenderer::Backend::AddMesh(const MeshRenderer& renderer, const Camera& camera) {
    // A procedural mesh has one part: its first material draws it.
    const Material& material = FirstMaterial(renderer);
    const Mat4 model = renderer.GetTransform().LocalToWorldMatrix() * glm::translate(Mat4{1}, renderer.center) *
                       glm::scale(Mat4{1}, renderer.size);
    const bool unlit = FindShader(material.shader).value_or(ShaderKind::Lit) != ShaderKind::Lit;
    const Instance instance{model, ToVec4(material.color), Vec4{material.mainTextureOffset, material.mainTextureScale},
                            Vec4{unlit ? 1 : 0, 0, 0, 0}};
    const auto shape = static_cast<std::size_t>(renderer.shape);
    const GLuint texture = Texture(material.texture);
    ++stats.meshes;
    if (material.color.a < 1) {
        const Vec3 centre{model[3]};
        blended.push_back({camera.WorldToScreenPoint(centre).z, blended.size(), instance, shape, texture});
        return;
    }
    solidOrder.push_back({(static_cast<std::uint64_t>(shape) << 32) | texture, solid.size()});
    solid.push_back(instance);
}

void GlRenderer::Backend::AddShadow(const MeshRenderer& renderer) {
    const Transform& transform = renderer.GetTransform();
    const Vec3 centre = transform.TransformPoint(renderer.center);
    const Vec3 extent = glm::abs(transform.LossyScale() * renderer.size);
    const float height = std::max(centre.y - extent.y * 0.5f - GROUND_HEIGHT, 0.0f);
    const float diameter = std::max(extent.x, extent.z) * SHADOW_SPREAD / (1 + SHADOW_SHRINK_PER_METRE * height);
    const float alpha = SHADOW_ALPHA / (1 + SHADOW_FADE_PER_METRE * height);
    const Mat4 model =
        glm::translate(Mat4{1}, Vec3{centre.x, GROUND_HEIGHT + SHADOW_LIFT, centre.z}) * GroundQuad(Vec2{diameter});
    groundSprites.push_back({model, Vec4{ToVec3(SHADOW_COLOR), alpha},
                             Vec4{static_cast<float>(SpriteShape::SoftCircle), diameter, diameter, 0}, Vec4{0}});
    ++stats.sprites;
}

void GlRenderer::Backend::AddSprite(const SpriteRenderer& renderer) {
    const Material& material = FirstMaterial(renderer);
    const bool ring = FindShader(material.shader) == ShaderKind::FillRing;
    const float kind = ring ? static_cast<float>(shaders::SPRITE_KIND_FILL_RING)
                            : static_cast<float>(FindSprite(renderer.sprite).value_or(SpriteShape::Rectangle));
    const Vec3 scale = glm::abs(renderer.GetTransform().LossyScale());
    const Vec2 size = renderer.size * Vec2{scale.x, scale.z};
    groundSprites.push_back({renderer.GetTransform().LocalToWorldMatrix() * GroundQuad(renderer.size),
                             ToVec4(material.color),
                             Vec4{kind, size.x, size.y, material.GetFloat(FILL_RING_ARC_FLOAT, 360)}, Vec4{0}});
    ++stats.sprites;
}

void GlRenderer::Backend::CollectCanvases(Engine& engine) {
    for (const Canvas* root : engine.GetInput().Router().SortedRootCanvases()) {
        const GameObject& object = root->GetGameObject();
        const Transform* parent = object.GetTransform().Parent();
        const CanvasGroup::State above = parent ? CanvasGroup::StateAt(parent->GetGameObject()) : CanvasGroup::State{};
        CollectElement(object.GetTransform(), *root, root->ScaleFactor(),
                       RectTransform::RootLayout(engine.GetScreen(), root), above);
    }
}

// Parents before children and earlier siblings before later ones: what comes later lies on top.
void GlRenderer::Backend::CollectElement(const Transform& transform, const Canvas& root, float scaleFactor,
                                         const RectLayout& parentLayout, const CanvasGroup::State& parentGroups) {
    const GameObject& object = transform.GetGameObject();
    if (!Drawable(object)) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && !canvas->Enabled()) return;
    const CanvasGroup::State groups = CanvasGroup::Combine(parentGroups, object.GetComponent<CanvasGroup>());
    if (groups.alpha <= 0) return;
    RectLayout layout = parentLayout;
    if (&object != &root.GetGameObject())
        if (const auto* rect = object.GetComponent<RectTransform>())
            layout = RectTransform::ChildLayout(parentLayout, *rect);

    for (const auto& component : object.Components()) {
        if (!component->Enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get()))
            AddImage(*image, layout, scaleFactor, groups.alpha);
        else if (const auto* label = dynamic_cast<const TextLabel*>(component.get()))
            AddText(*label, layout, scaleFactor, groups.alpha);
    }
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        CollectElement(*transform.GetChild(i), root, scaleFactor, layout, groups);
}

void GlRenderer::Backend::AddImage(const Image& image, const RectLayout& layout, float scaleFactor, float alpha) {
    const Vec2 pixels = glm::abs(layout.rect.Size() * layout.scale) * scaleFactor;
    const auto shape = static_cast<float>(FindSprite(image.sprite).value_or(SpriteShape::Rectangle));
    AddCanvasQuad(layout, layout.rect, scaleFactor, Faded(image.Color(), alpha), Vec4{shape, pixels.x, pixels.y, 0},
                  Vec4{static_cast<float>(image.fillMethod), static_cast<float>(image.fillOrigin),
                       image.fillClockwise ? 1 : 0, image.FillAmount()},
                  0);
}

void GlRenderer::Backend::AddText(const TextLabel& label, const RectLayout& layout, float scaleFactor, float alpha) {
    const TextCache::Picture picture = texts.Get(label, static_cast<int>(std::lround(label.fontSize * scaleFactor)),
                                                 static_cast<int>(std::lround(layout.rect.width * scaleFactor)));
    if (picture.texture == 0) return;
    // The picture at one texel a pixel, aligned in the rectangle and centred on its height.
    const Vec2 size = Vec2{static_cast<float>(picture.width), static_cast<float>(picture.height)} / scaleFactor;
    const Rect& rect = layout.rect;
    float x = rect.x + (rect.width - size.x) * 0.5f;
    if (label.alignment == TextAlignment::Left) x = rect.x;
    if (label.alignment == TextAlignment::Right) x = rect.x + rect.width - size.x;
    const Vec2 pixels = glm::abs(size * layout.scale) * scaleFactor;
    AddCanvasQuad(layout, Rect{x, rect.y + (rect.height - size.y) * 0.5f, size.x, size.y}, scaleFactor,
                  Faded(label.Color(), alpha), Vec4{static_cast<float>(SpriteShape::Text), pixels.x, pixels.y, 0},
                  Vec4{0}, picture.texture);
}

// `texture` 0: the quad samples no texture, so it joins whatever batch comes before it.
void GlRenderer::Backend::AddCanvasQuad(const RectLayout& layout, const Rect& local, float scaleFactor, Vec4 color,
                                        Vec4 shape, Vec4 fill, GLuint texture) {
    if (local.width == 0 || local.height == 0 || layout.scale.x == 0 || layout.scale.y == 0 || color.a <= 0) return;
    const Mat4 model = glm::scale(Mat4{1}, Vec3{scaleFactor, scaleFactor, 1}) *
                       glm::translate(Mat4{1}, Vec3{layout.offset, 0}) * glm::scale(Mat4{1}, Vec3{layout.scale, 1}) *
                       glm::translate(Mat4{1}, Vec3{local.Center(), 0}) *
                       glm::scale(Mat4{1}, Vec3{local.width, local.height, 1});
    const bool joins = batches.size() > worldBatchesEnd &&
                       (texture == 0 || batches.back().texture == 0 || batches.back().texture == texture);
    if (!joins) batches.push_back({QUAD, 0, instances.size(), 0});
    if (texture != 0) batches.back().texture = texture;
    instances.push_back({model, color, shape, fill});
    ++batches.back().count;
    ++stats.canvasElements;
}

// The instance joins the last batch when that one draws the same mesh and texture and belongs to
// the same run (the batches from `runStart` on); else it starts a batch.
void GlRenderer::Backend::Append(const Instance& instance, std::size_t mesh, GLuint texture, std::size_t runStart) {
    if (batches.size() == runStart || batches.back().mesh != mesh || batches.back().texture != texture)
        batches.push_back({mesh, texture, instances.size(), 0});
    instances.push_back(instance);
    ++batches.back().count;
}

void GlRenderer::Backend::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    if (instances.size() > instanceCapacity) instanceCapacity = std::max(instances.size(), instanceCapacity * 2);
    // A fresh store each frame (orphaning): the driver may still read last frame's while this
    // one is written.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
    if (!instances.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                        instances.data());
}

// OpenGL ES 3.0 has no base instance: each batch points the instance attributes at its start.
void GlRenderer::Backend::PointInstances(std::size_t firstInstance) {
    const std::size_t base = firstInstance * sizeof(Instance);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(FIRST_INSTANCE_ATTRIBUTE + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, model) + column * sizeof(Vec4)));
    glVertexAttribPointer(FIRST_INSTANCE_ATTRIBUTE + 4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(FIRST_INSTANCE_ATTRIBUTE + 5, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, a)));
    glVertexAttribPointer(FIRST_INSTANCE_ATTRIBUTE + 6, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, b)));
}

void GlRenderer::Backend::Draw(const Batch& batch) {
    if (batch.count == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    PointInstances(batch.firstInstance);
    glBindTexture(GL_TEXTURE_2D, batch.texture != 0 ? batch.texture : whiteTexture);
    const IndexRange& range = ranges[batch.mesh];
    glDrawElementsInstanced(
        GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::size_t>(range.first) * sizeof(std::uint32_t)),
        static_cast<GLsizei>(batch.count));
    ++stats.drawCalls;
}

void GlRenderer::Backend::DrawSky(const Camera* camera) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    skyProgram.Use();
    skyProgram.Set(skyProgram.Uniform("uTopColor"), ToVec3(camera ? camera->skyTopColor : Camera::DEFAULT_SKY_TOP));
    skyProgram.Set(skyProgram.Uniform("uHorizonColor"),
                   ToVec3(camera ? camera->skyHorizonColor : Camera::DEFAULT_SKY_HORIZON));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

void GlRenderer::Backend::DrawWorld(const Camera& camera, const Light::Settings& light) {
    const Mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    meshProgram.Use();
    meshProgram.Set(meshProgram.Uniform("uViewProjection"), viewProjection);
    meshProgram.Set(meshProgram.Uniform("uTexture"), 0);
    meshProgram.Set(meshProgram.Uniform("uLightDirection"), light.direction);
    meshProgram.Set(meshProgram.Uniform("uLightColor"), light.color);
    meshProgram.Set(meshProgram.Uniform("uAmbient"), light.ambient);
    meshProgram.Set(meshProgram.Uniform("uCameraPosition"), camera.GetTransform().Position());
    meshProgram.Set(meshProgram.Uniform("uFogColor"), ToVec3(camera.skyHorizonColor));
    meshProgram.Set(meshProgram.Uniform("uFogRange"), FOG_RANGE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The view matrix mirrors z (the world is left-handed, OpenGL's eye space is not), so
    // the faces MeshBuilder winds outward arrive clockwise.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    std::size_t next = 0;
    for (; next < solidBatchesEnd; ++next) Draw(batches[next]);
    EnableBlending();
    for (; next < blendedBatchesEnd; ++next) Draw(batches[next]);

    // Shadows and sprites lie on the ground: both sides show, nudged toward the camera so
    // that the ground under them does not flicker through.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -2);
    spriteProgram.Use();
    spriteProgram.Set(spriteProgram.Uniform("uViewProjection"), viewProjection);
    spriteProgram.Set(spriteProgram.Uniform("uTexture"), 0);
    for (; next < worldBatchesEnd; ++next) Draw(batches[next]);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// The canvases over everything; their quads' models are in pixels, origin bottom left.
void GlRenderer::Backend::DrawCanvases(int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    EnableBlending();
    spriteProgram.Use();
    spriteProgram.Set(spriteProgram.Uniform("uViewProjection"),
                      glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height)));
    spriteProgram.Set(spriteProgram.Uniform("uTexture"), 0);
    for (std::size_t i = worldBatchesEnd; i < batches.size(); ++i) Draw(batches[i]);
}

GlRenderer::GlRenderer() : backend_(std::make_unique<Backend>()) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Render(Engine& engine, int width, int height) { backend_->Render(engine, width, height); }

const RenderStats& GlRenderer::LastFrameStats() const { return backend_->stats; }

}  // namespace platform
