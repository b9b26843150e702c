// TextureOffsetter: scrolls the main texture of one material of a renderer (a conveyor, a beam's
// glow) by a fixed step every rendered frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Renderer.h"

#include <cstdint>

namespace game {

class TextureOffsetter final : public platform::Component {
public:
    platform::Ref<platform::Renderer> targetRenderer;  // a renderer of the same file
    std::int32_t targetMaterialIndex = 0;
    platform::Vec2 offsetDelta{0};  // texture units per frame

    template <class V>
    static void Fields(V& v, TextureOffsetter& c) {
        v("targetRenderer", c.targetRenderer);
        v("targetMaterialIndex", c.targetMaterialIndex);
        v("offsetDelta", c.offsetDelta);
    }
    void CheckData(platform::DataIssues& issues) const;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game
