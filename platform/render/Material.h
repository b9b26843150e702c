// Material: how a surface is drawn. Every renderer holds its own copies, so changing a
// renderer's material (a fill ring's angle, a scrolling texture's offset) changes that object
// only, never the others made from the same template.
#pragma once

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One named float a shader reads, such as a fill ring's "_Arc1".
struct MaterialFloat {
    std::string name;
    float value = 0;

    template <class V>
    static void Fields(V& v, MaterialFloat& c) {
        v("name", c.name);
        v("value", c.value);
    }
};

struct Material {
    std::string shader = "Lit";  // which of the renderer's shaders draws it
    ColorRGBA color{1, 1, 1, 1};
    std::string texture;        // a procedural texture's name; empty: plain colour
    Vec2 mainTextureOffset{0};  // added to the texture coordinates, in texture units
    Vec2 mainTextureScale{1};   // repeats of the texture across each face
    std::vector<MaterialFloat> floats;

    template <class V>
    static void Fields(V& v, Material& c) {
        v("shader", c.shader);
        v("color", c.color);
        v("texture", c.texture);
        v("mainTextureOffset", c.mainTextureOffset);
        v("mainTextureScale", c.mainTextureScale);
        v("floats", c.floats);
    }

    // Sets the named float, adding it the first time; later writes allocate nothing.
    void SetFloat(std::string_view name, float value);
    // The named float, or `fallback` when the material has none of that name.
    float GetFloat(std::string_view name, float fallback = 0) const;
};

}  // namespace platform
