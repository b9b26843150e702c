// Light: the one directional light of the scene (the sun), shining along its object's forward
// axis, and the ambient light that fills the shade. The first enabled one on an active object
// counts; a scene without one is lit by the defaults below.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace platform {

class Scene;

class Light final : public Component {
public:
    static constexpr ColorRGBA DEFAULT_COLOR{1, 0.97f, 0.9f, 1};
    static constexpr float DEFAULT_INTENSITY = 0.75f;
    static constexpr ColorRGBA DEFAULT_AMBIENT{0.58f, 0.62f, 0.7f, 1};
    // High and from the front left, so that the sides a camera behind the saucer sees are lit
    // unevenly and the shapes read.
    static constexpr Vec3 DEFAULT_EULER_ANGLES{55, 30, 0};

    ColorRGBA color = DEFAULT_COLOR;
    float intensity = DEFAULT_INTENSITY;
    ColorRGBA ambientColor = DEFAULT_AMBIENT;

    template <class V>
    static void Fields(V& v, Light& c) {
        v("color", c.color);
        v("intensity", c.intensity);
        v("ambientColor", c.ambientColor);
    }
    void CheckData(DataIssues& issues) const;

    // What the drawing needs of the light.
    DrawLight GetSettings() const;
    // The scene's light, or one of the defaults above.
    static DrawLight Of(const Scene& scene);
};

}  // namespace platform
