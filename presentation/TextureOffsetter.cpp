#include "presentation/TextureOffsetter.h"

#include "platform/core/Format.h"
#include "platform/core/TypeRegistry.h"

#include <cstddef>

namespace game {

void TextureOffsetter::CheckData(platform::DataIssues& issues) const {
    if (!targetRenderer) {
        issues.Error("targetRenderer", "no renderer given");
        return;
    }
    // A renderer that lists no materials still draws with one default material, index 0.
    const std::size_t count = targetRenderer->materials.empty() ? 1 : targetRenderer->materials.size();
    if (targetMaterialIndex < 0 || static_cast<std::size_t>(targetMaterialIndex) >= count)
        issues.Error("targetMaterialIndex",
                     fmt::format("{0} is not one of the renderer's {1} materials", targetMaterialIndex, count));
}

// NOTE: the material is reached through its renderer each frame rather than kept as a pointer:
// the renderer's list may grow later and move its materials. Looking it up here gives the list
// its entry once, so the frames after allocate nothing.
void TextureOffsetter::Awake() {
    if (targetRenderer) targetRenderer->GetMaterial(targetMaterialIndex);
}

// Per frame, not per second: the scroll speed follows the frame rate, as designed.
void TextureOffsetter::Update() {
    if (targetRenderer) targetRenderer->GetMaterial(targetMaterialIndex).mainTextureOffset += offsetDelta;
}

REGISTER_COMPONENT(TextureOffsetter);

}  // namespace game
