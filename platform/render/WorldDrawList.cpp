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
#include <array>
#include <cmath>

namespace platform {
namespace {

// Soft shadows: each one a blurred patch of the object's footprint on the ground, cast away
// from the sun. It lies where the sun's rays through the object's middle meet the ground and
// stretches along them with the object's height; objects off the ground cast theirs smaller and
// fainter, as a softer light would.
// NOTE: the ground is taken as the plane y = 0, which every level lies on; nothing is ray cast.
constexpr float GROUND_HEIGHT = 0.0f;
constexpr float SHADOW_LIFT = 0.02f;
constexpr float SHADOW_SPREAD = 1.1f;
constexpr float SHADOW_ALPHA = 0.45f;
constexpr float SHADOW_SHRINK_PER_METRE = 0.1f;
constexpr float SHADOW_FADE_PER_METRE = 0.2f;
// How far the sun pushes the shadow of a raised object at most, so that the shadow of the
// saucer and of a lifted animal stays near the spot under them.
constexpr float SHADOW_MAX_CAST_HEIGHT = 1.0f;
// The share of the object's height the shadow stretches by (a low sun makes long shadows).
constexpr float SHADOW_STRETCH = 0.8f;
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

// A direction on the ground (x-z) of unit length, or x when the vector has none.
Vec2 GroundDirection(Vec2 v) {
    const float length = glm::length(v);
    return length > 1e-4f ? v / length : Vec2{1, 0};
}

void AddShadow(const MeshItem& mesh, Vec3 lightDirection, DrawList& list) {
    // The mesh's unit box as placed: its three edges in the world.
    const std::array<Vec3, 3> edges{Vec3{mesh.model[0]}, Vec3{mesh.model[1]}, Vec3{mesh.model[2]}};
    const Vec3 centre{mesh.model[3]};
    // The footprint's axes follow the object's heading: its x edge, or its y edge when the
    // object lies on its side.
    const Vec2 u = GroundDirection(glm::length(Vec2{edges[0].x, edges[0].z}) > 1e-3f ? Vec2{edges[0].x, edges[0].z}
                                                                                   : Vec2{edges[1].x, edges[1].z});
    const Vec2 v{-u.y, u.x};
    float alongU = 0, alongV = 0, tall = 0;
    for (const Vec3& edge : edges) {
        alongU += std::abs(glm::dot(Vec2{edge.x, edge.z}, u));
        alongV += std::abs(glm::dot(Vec2{edge.x, edge.z}, v));
        tall += std::abs(edge.y);
    }
    const float height = std::max(centre.y - tall * 0.5f - GROUND_HEIGHT, 0.0f);
    // Ground distance the sun's ray travels for each unit of height.
    const float down = std::max(-lightDirection.y, 0.2f);
    const Vec2 cast = Vec2{lightDirection.x, lightDirection.z} / down;
    const Vec2 stretch = cast * (tall * SHADOW_STRETCH);
    const float shrink = SHADOW_SPREAD / (1 + SHADOW_SHRINK_PER_METRE * height);
    alongU = (alongU + std::abs(glm::dot(stretch, u))) * shrink;
    alongV = (alongV + std::abs(glm::dot(stretch, v))) * shrink;
    const Vec2 middle = Vec2{centre.x, centre.z} + cast * (std::min(height, SHADOW_MAX_CAST_HEIGHT) + tall * 0.5f);

    SpriteItem& shadow = list.sprites.emplace_back();
    shadow.model[0] = Vec4{u.x * alongU, 0, u.y * alongU, 0};
    shadow.model[1] = Vec4{v.x * alongV, 0, v.y * alongV, 0};
    shadow.model[2] = Vec4{0, 1, 0, 0};
    shadow.model[3] = Vec4{middle.x, GROUND_HEIGHT + SHADOW_LIFT, middle.y, 1};
    shadow.color = SHADOW_COLOR;
    shadow.color.a = SHADOW_ALPHA / (1 + SHADOW_FADE_PER_METRE * height);
    shadow.shape = SpriteShape::Shadow;
    shadow.size = Vec2{alongU, alongV};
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
                if (mesh->castShadow) AddShadow(list.meshes.back(), list.light.direction, list);
            } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
                AddSprite(*sprite, list);
            }
        }
    }
}

}  // namespace platform
