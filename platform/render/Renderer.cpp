#include "platform/render/Renderer.h"

#include "platform/core/TypeRegistry.h"

#include <cstddef>

namespace platform {

Material& Renderer::GetMaterial(std::int32_t index) {
    const auto wanted = static_cast<std::size_t>(index < 0 ? 0 : index);
    if (materials.size() <= wanted) materials.resize(wanted + 1);
    return materials[wanted];
}

void Renderer::CheckRendererData(DataIssues& issues) const {
    for (const Material& material : materials)
        if (material.shader.empty()) issues.Error("materials", "every material needs a shader");
}

void MeshRenderer::CheckData(DataIssues& issues) const {
    if (!(size.x >= 0 && size.y >= 0 && size.z >= 0)) issues.Error("size", "expected sizes of 0 or more");
    CheckRendererData(issues);
}

void SpriteRenderer::CheckData(DataIssues& issues) const {
    if (!(size.x >= 0 && size.y >= 0)) issues.Error("size", "expected sizes of 0 or more");
    CheckRendererData(issues);
}

REGISTER_COMPONENT(MeshRenderer);
REGISTER_COMPONENT(SpriteRenderer);

}  // namespace platform
