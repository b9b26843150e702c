/*
 * Turns a scene into draw items in one walk over its objects: a mesh item or a sprite item for
 * each visible renderer, with a flat shadow sprite for a mesh that casts one. The sky is set
 * before the camera is tested, so a frame without a camera still has a background. Nothing here
 * empties the list, so items already in it stay.
 */
#include "platform/render/WorldDrawList.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace platform {
namespace {

// Blob shadows: where the ground is, how much larger than the object's footprint, and how they
// shrink and fade as the object rises.
// NOTE: the ground is taken as the plane y = 0, which every level lies on; nothing is ray cast.
constexpr float GROUND_HEIGHT = 0.0f;
// Keeps the blob just above the ground plane; at the same height the two surfaces would fight for
// the same depth.
constexpr float SHADOW_LIFT = 0.02f;
constexpr float SHADOW_SPREAD = 1.15f;
constexpr float SHADOW_ALPHA = 0.38f;
constexpr float SHADOW_SHRINK_PER_METRE = 0.1f;
constexpr float SHADOW_FADE_PER_METRE = 0.2f;
constexpr ColorRGBA SHADOW_COLOR{0.12f, 0.14f, 0.25f, 1};

// The unit quad (x-y) laid flat in the object's x-z plane, size.x along x and size.y along z.
Mat4 GroundQuad(Vec2 size) {
    // glm matrices are filled by column: the quad's x goes to object x, its y to object z. With
    // size (2, 3) the corner (0.5, 0.5, 0) lands at (1, 0, 1.5).
    Mat4 m{0};
    m[0] = Vec4{size.x, 0, 0, 0};
    m[1] = Vec4{0, 0, size.y, 0};
    m[2] = Vec4{0, 1, 0, 0};
    m[3] = Vec4{0, 0, 0, 1};
    return m;
}

const Material& FirstMaterial(const Renderer& renderer) {
    // Static, so the returned reference outlives the call.
    static const Material DEFAULT_MATERIAL;
    return renderer.materials.empty() ? DEFAULT_MATERIAL : renderer.materials.front();
}

void AddMesh(const MeshRenderer& renderer, const Camera& camera, DrawList& list) {
    // A procedural mesh has one part: its first material draws it.
    const Material& material = FirstMaterial(renderer);
    MeshItem& item = list.meshes.emplace_back();
    item.shape = renderer.shape;
    // Applied right to left: scaled first, then offset, so the center is not multiplied by the
    // size. A vertex at y 0.5 with size 2 and center 1 ends at 2 in object space.
    item.model = renderer.GetTransform().LocalToWorldMatrix() * glm::translate(Mat4{1}, renderer.center) *
                 glm::scale(Mat4{1}, renderer.size);
    item.color = material.color;
    // An unknown shader name falls back to lit.
    item.lit = FindShader(material.shader).value_or(ShaderKind::Lit) == ShaderKind::Lit;
    item.texture = TextureIndex(material.texture);
    item.textureOffset = material.mainTextureOffset;
    item.textureScale = material.mainTextureScale;
    // Needs the finished model matrix: its last column is the mesh center in world space.
    if (item.SeeThrough()) item.depth = camera.WorldToScreenPoint(Vec3{item.model[3]}).z;
}

void AddShadow(const MeshRenderer& renderer, DrawList& list) {
    const Transform& transform = renderer.GetTransform();
    const Vec3 centre = transform.TransformPoint(renderer.center);
    const Vec3 extent = glm::abs(transform.LossyScale() * renderer.size);
    // Height of the object's underside, clamped at 0 so that a sunken object does not get a
    // larger, darker blob. With centre.y 2 and extent 1 on each axis it is 1.5, so the diameter is
    // 1.15 / 1.15 = 1 and the alpha 0.38 / 1.3, about 0.29.
    const float height = std::max(centre.y - extent.y * 0.5f - GROUND_HEIGHT, 0.0f);
    const float diameter = std::max(extent.x, extent.z) * SHADOW_SPREAD / (1 + SHADOW_SHRINK_PER_METRE * height);
    SpriteItem& shadow = list.sprites.emplace_back();
    shadow.model =
        glm::translate(Mat4{1}, Vec3{centre.x, GROUND_HEIGHT + SHADOW_LIFT, centre.z}) * GroundQuad(Vec2{diameter});
    shadow.color = SHADOW_COLOR;
    shadow.color.a = SHADOW_ALPHA / (1 + SHADOW_FADE_PER_METRE * height);
    shadow.shape = SpriteShape::SoftCircle;
    shadow.size = Vec2{diameter};
}

void AddSprite(const SpriteRenderer& renderer, DrawList& list) {
    const Material& material = FirstMaterial(renderer);
    const Vec3 scale = glm::abs(renderer.GetTransform().LossyScale());
    SpriteItem& sprite = list.sprites.emplace_back();
    sprite.model = renderer.GetTransform().LocalToWorldMatrix() * GroundQuad(renderer.size);
    sprite.color = material.color;
    sprite.shape = FindSprite(renderer.sprite).value_or(SpriteShape::Rectangle);
    // An unknown shader gives an empty optional, which never equals FillRing, so the plain sprite
    // shape stays in use.
    sprite.fillRing = FindShader(material.shader) == ShaderKind::FillRing;
    sprite.emptyArc = material.GetFloat(FILL_RING_ARC_FLOAT, 360);
    // The quad's second axis lies along z, hence scale.z and not scale.y.
    sprite.size = renderer.size * Vec2{scale.x, scale.z};
}

}  // namespace

void CollectWorld(const Scene& scene, DrawList& list) {
    const Camera* camera = Camera::Main(scene);
    list.skyTop = camera ? camera->skyTopColor : Camera::DEFAULT_SKY_TOP;
    list.skyHorizon = camera ? camera->skyHorizonColor : Camera::DEFAULT_SKY_HORIZON;
    if (!camera) return;
    list.camera = DrawCamera{camera->ViewMatrix(), camera->ProjectionMatrix(), camera->GetTransform().Position()};
    list.light = Light::Of(scene);
    for (const auto& object : scene.Objects()) {
        if (!object->ActiveInHierarchy() || object->IsDestroyPending()) continue;
        for (const auto& component : object->Components()) {
            if (!component->Enabled()) continue;
            if (const auto* mesh = dynamic_cast<const MeshRenderer*>(component.get())) {
                AddMesh(*mesh, *camera, list);
                if (mesh->castShadow) AddShadow(*mesh, list);
            } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
                AddSprite(*sprite, list);
            }
        }
    }
}

}  // namespace platform
