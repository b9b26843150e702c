/*
 * Grows a renderer's material list on demand and checks component data. Each component's check
 * reports its own bad fields first, then hands over to the shared material check, so one run can
 * report several issues.
 */
#include "platform/render/Renderer.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/RenderAssets.h"

#include <cstddef>

namespace platform {

Material& Renderer::GetMaterial(std::int32_t index) {
    const auto wanted = static_cast<std::size_t>(index < 0 ? 0 : index);
    // Growing can move the list, which invalidates references from earlier calls. With one
    // material, index 2 resizes to 3.
    if (materials.size() <= wanted) materials.resize(wanted + 1);
    return materials[wanted];
}

void Renderer::CheckRendererData(DataIssues& issues) const {
    for (const Material& material : materials) {
        if (!FindShader(material.shader))
            issues.Error("materials", UnknownNameMessage("shader", material.shader, SHADER_NAMES));
        if (!IsKnownTexture(material.texture))
            issues.Error("materials", UnknownNameMessage("texture", material.texture, TEXTURE_NAMES));
    }
}

void MeshRenderer::CheckData(DataIssues& issues) const {
    // The negated form also catches NaN, which a test for size < 0 would let through.
    if (!(size.x >= 0 && size.y >= 0 && size.z >= 0)) issues.Error("size", "expected sizes of 0 or more");
    CheckRendererData(issues);
}

void SpriteRenderer::CheckData(DataIssues& issues) const {
    if (!(size.x >= 0 && size.y >= 0)) issues.Error("size", "expected sizes of 0 or more");
    if (!FindSprite(sprite)) issues.Error("sprite", UnknownNameMessage("sprite", sprite, SPRITE_NAMES));
    CheckRendererData(issues);
}

REGISTER_COMPONENT(MeshRenderer);
REGISTER_COMPONENT(SpriteRenderer);

}  // namespace platform
