#include "platform/gl/GlRenderer.h"

#include "platform/gl/GlApi.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlShaders.h"
#include "platform/gl/TextCache.h"
#include "platform/render/DrawBatches.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Mipmaps.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/RenderAssets.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {
namespace {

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

Vec4 ToVec4(ColorRGBA c) { return {c.r, c.g, c.b, c.a}; }
Vec3 ToVec3(ColorRGBA c) { return {c.r, c.g, c.b}; }

Instance MeshInstance(const MeshItem& mesh) {
    return {mesh.model, ToVec4(mesh.color), Vec4{mesh.textureOffset, mesh.textureScale},
            Vec4{mesh.lit ? 0 : 1, 0, 0, 0}};
}

Instance SpriteInstance(const SpriteItem& sprite) {
    const float kind =
        sprite.fillRing ? static_cast<float>(shaders::SPRITE_KIND_FILL_RING) : static_cast<float>(sprite.shape);
    return {sprite.model, ToVec4(sprite.color), Vec4{kind, sprite.size.x, sprite.size.y, sprite.emptyArc}, Vec4{0}};
}

// A quad over the rectangle `min`, `size` of the canvas item's own space, turned with it. The
// sprite shader measures the shape's edges in pixels, along the quad's own sides.
Instance CanvasInstance(const CanvasItem& item, Vec2 min, Vec2 size, SpriteShape shape, Vec4 fill) {
    const Vec2 centre = item.ToPixels(min + size * 0.5f);
    const Vec2 extent = size * item.PixelScale();
    const Vec2 pixels = glm::abs(size * item.scale) * item.scaleFactor;
    Mat4 model{1};
    model[0] = Vec4{Turn({extent.x, 0}, item.rotation), 0, 0};
    model[1] = Vec4{Turn({0, extent.y}, item.rotation), 0, 0};
    model[3] = Vec4{centre, 0, 1};
    return {model, ToVec4(item.color), Vec4{static_cast<float>(shape), pixels.x, pixels.y, 0}, fill};
}

// See-through drawing: colour blended by its alpha over what is drawn, and no depth written, so
// that a see-through surface hides nothing drawn after it.
void EnableBlending() {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
}

}  // namespace

struct GlRenderer::Backend {
    GlProgram meshProgram{"mesh", shaders::MESH_VERTEX, shaders::MESH_FRAGMENT};
    GlProgram spriteProgram{"sprite", shaders::SPRITE_VERTEX, shaders::SPRITE_FRAGMENT};
    GlProgram skyProgram{"sky", shaders::SKY_VERTEX, shaders::SKY_FRAGMENT};
    TextCache texts;
    GLuint vertexArray = 0;
    // The sky's triangle comes from gl_VertexID alone: its vertex array enables no attribute, so
    // no driver (WebGL least of all) finds an enabled attribute without a buffer.
    GLuint skyVertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0;  // instances the buffer holds
    std::array<IndexRange, SHAPE_COUNT + 1> ranges{};
    // By TEXTURE_NAMES: the first a white pixel (no texture), the procedural ones made when
    // first used.
    std::array<GLuint, TEXTURE_NAMES.size()> textures{};

    // Planned every frame, their storage kept: the batches, an instance for each of their
    // items and the texture each binds.
    DrawBatches batches;
    std::vector<Instance> instances;
    std::vector<GLuint> batchTextures;
    RenderStats stats;

    Backend();
    ~Backend();
    void BuildGeometry();
    GLuint Texture(std::size_t index);

    void Render(const DrawList& list, int width, int height);
    void CollectInstances(const DrawList& list);
    GLuint AddCanvasInstance(const CanvasItem& item);

    void Upload();
    void PointInstances(std::size_t firstInstance);
    std::size_t Draw(const DrawList& list, std::size_t next, DrawPass pass);
    void DrawSky(const DrawList& list);
    void DrawWorld(const DrawList& list, std::size_t& next);
    void DrawCanvases(const DrawList& list, int width, int height, std::size_t next);
};

GlRenderer::Backend::Backend() {
    BuildGeometry();
    const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
    glGenTextures(1, &textures[0]);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlRenderer::Backend::~Backend() {
    glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());  // skips the 0s
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteVertexArrays(1, &skyVertexArray);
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

    glGenVertexArrays(1, &skyVertexArray);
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

GLuint GlRenderer::Backend::Texture(std::size_t index) {
    if (index >= textures.size()) return textures[0];
    if (textures[index] != 0) return textures[index];
    const auto image = BuildTexture(TEXTURE_NAMES[index]);
    if (!image) return textures[0];
    GLuint& texture = textures[index];
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const auto upload = [](GLint level, const TextureImage& picture) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture.rgba.data());
    };
    upload(0, *image);
    GLint level = 0;
    for (const TextureImage& smaller : BuildMipmaps(*image)) upload(++level, smaller);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

void GlRenderer::Backend::Render(const DrawList& list, int width, int height) {
    stats = {};
    stats.meshes = static_cast<int>(list.meshes.size());
    stats.sprites = static_cast<int>(list.sprites.size());
    batches.Plan(list);
    CollectInstances(list);

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindVertexArray(vertexArray);
    glActiveTexture(GL_TEXTURE0);

    Upload();
    DrawSky(list);
    std::size_t next = 0;
    if (list.camera) DrawWorld(list, next);
    DrawCanvases(list, width, height, next);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    texts.EndFrame();
}

// The instances in the batches' order, so that each batch's instances follow one another.
void GlRenderer::Backend::CollectInstances(const DrawList& list) {
    instances.clear();
    batchTextures.clear();
    for (const DrawBatch& batch : batches.Batches()) {
        const std::span<const std::uint32_t> items = batches.Items(batch);
        GLuint texture = textures[0];
        switch (batch.pass) {
            case DrawPass::Solid:
            case DrawPass::SeeThrough:
                texture = Texture(list.meshes[items.front()].texture);
                for (const std::uint32_t item : items) instances.push_back(MeshInstance(list.meshes[item]));
                break;
            case DrawPass::Sprites:
                for (const std::uint32_t item : items) instances.push_back(SpriteInstance(list.sprites[item]));
                break;
            case DrawPass::Canvas:
                for (const std::uint32_t item : items)
                    if (const GLuint own = AddCanvasInstance(list.canvas[item])) texture = own;
                break;
        }
        batchTextures.push_back(texture);
    }
}

// The texture a text's picture is in; 0 for an image, which samples none.
GLuint GlRenderer::Backend::AddCanvasInstance(const CanvasItem& item) {
    if (item.kind == CanvasItem::Kind::Image) {
        instances.push_back(
            CanvasInstance(item, item.rectMin, item.rectSize, item.sprite,
                           Vec4{static_cast<float>(item.fillMethod), static_cast<float>(item.fillOrigin),
                                item.fillClockwise ? 1 : 0, item.fillAmount}));
        ++stats.canvasElements;
        return 0;
    }
    const TextCache::Picture picture = texts.Get(item.text);
    if (picture.texture == 0) {
        // NOTE: a text SDL_ttf could not draw keeps its place in the batch as a quad of no size.
        instances.push_back({Mat4{0}, Vec4{0}, Vec4{0}, Vec4{0}});
        return 0;
    }
    // The picture at one texel a pixel, aligned in the rectangle and centred on its height.
    const Vec2 size = Vec2{static_cast<float>(picture.width), static_cast<float>(picture.height)} / item.scaleFactor;
    const Vec2 min = item.rectMin;
    const Vec2 rect = item.rectSize;
    float x = min.x + (rect.x - size.x) * 0.5f;
    if (item.text.alignment == TextAlignment::Left) x = min.x;
    if (item.text.alignment == TextAlignment::Right) x = min.x + rect.x - size.x;
    instances.push_back(
        CanvasInstance(item, Vec2{x, min.y + (rect.y - size.y) * 0.5f}, size, SpriteShape::Text, Vec4{0}));
    ++stats.canvasElements;
    return picture.texture;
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

// Draws the batches from `next` on while they are of the pass; returns where it stopped.
std::size_t GlRenderer::Backend::Draw(const DrawList& list, std::size_t next, DrawPass pass) {
    const std::span<const DrawBatch> all = batches.Batches();
    for (; next < all.size() && all[next].pass == pass; ++next) {
        const DrawBatch& batch = all[next];
        const bool mesh = pass == DrawPass::Solid || pass == DrawPass::SeeThrough;
        const IndexRange& range =
            ranges[mesh ? static_cast<std::size_t>(list.meshes[batches.Items(batch).front()].shape) : QUAD];
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        PointInstances(batch.first);
        glBindTexture(GL_TEXTURE_2D, batchTextures[next]);
        glDrawElementsInstanced(
            GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(range.first) * sizeof(std::uint32_t)),
            static_cast<GLsizei>(batch.count));
        ++stats.drawCalls;
    }
    return next;
}

void GlRenderer::Backend::DrawSky(const DrawList& list) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    skyProgram.Use();
    skyProgram.Set(skyProgram.Uniform("uTopColor"), ToVec3(list.skyTop));
    skyProgram.Set(skyProgram.Uniform("uHorizonColor"), ToVec3(list.skyHorizon));
    glBindVertexArray(skyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(vertexArray);
    ++stats.drawCalls;
}

void GlRenderer::Backend::DrawWorld(const DrawList& list, std::size_t& next) {
    const DrawCamera& camera = *list.camera;
    const Mat4 viewProjection = camera.projection * camera.view;
    meshProgram.Use();
    meshProgram.Set(meshProgram.Uniform("uViewProjection"), viewProjection);
    meshProgram.Set(meshProgram.Uniform("uTexture"), 0);
    meshProgram.Set(meshProgram.Uniform("uLightDirection"), list.light.direction);
    meshProgram.Set(meshProgram.Uniform("uLightColor"), list.light.color);
    meshProgram.Set(meshProgram.Uniform("uAmbient"), list.light.ambient);
    meshProgram.Set(meshProgram.Uniform("uCameraPosition"), camera.position);
    meshProgram.Set(meshProgram.Uniform("uFogColor"), ToVec3(list.skyHorizon));
    meshProgram.Set(meshProgram.Uniform("uFogRange"), FOG_RANGE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The view matrix mirrors z (the world is left-handed, OpenGL's eye space is not), so
    // the faces MeshBuilder winds outward arrive clockwise.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    next = Draw(list, next, DrawPass::Solid);
    EnableBlending();
    next = Draw(list, next, DrawPass::SeeThrough);

    // Shadows and sprites lie on the ground: both sides show, nudged toward the camera so
    // that the ground under them does not flicker through.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -2);
    spriteProgram.Use();
    spriteProgram.Set(spriteProgram.Uniform("uViewProjection"), viewProjection);
    spriteProgram.Set(spriteProgram.Uniform("uTexture"), 0);
    next = Draw(list, next, DrawPass::Sprites);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// The canvases over everything; their quads' models are in pixels, origin bottom left.
void GlRenderer::Backend::DrawCanvases(const DrawList& list, int width, int height, std::size_t next) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    EnableBlending();
    spriteProgram.Use();
    spriteProgram.Set(spriteProgram.Uniform("uViewProjection"),
                      glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height)));
    spriteProgram.Set(spriteProgram.Uniform("uTexture"), 0);
    Draw(list, next, DrawPass::Canvas);
}

GlRenderer::GlRenderer() : backend_(std::make_unique<Backend>()) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Render(const DrawList& list, int width, int height) { backend_->Render(list, width, height); }

const RenderStats& GlRenderer::LastFrameStats() const { return backend_->stats; }

}  // namespace platform
