// Renderers: what the window draws of a scene object. A renderer only describes the drawing (a
// shape, its size, its materials); each drawn frame turns them into its draw list, so headless
// runs and tests use the same components without drawing anything. Disabling a renderer hides it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/render/Material.h"
#include "platform/render/RenderAssets.h"

#include <cstdint>
#include <vector>

namespace platform {

class Renderer : public Component {
public:
    std::vector<Material> materials;  // this object's own copies

    // The material at `index`; the list grows to reach it, so a renderer always has one to give.
    Material& GetMaterial(std::int32_t index = 0);

protected:
    Renderer() = default;
    template <class V>
    static void RendererFields(V& v, Renderer& c) {
        v("materials", c.materials);
    }
    void CheckRendererData(DataIssues& issues) const;
};

class MeshRenderer final : public Renderer {
public:
    MeshShape shape = MeshShape::Box;
    Vec3 size{1, 1, 1};
    Vec3 center{0, 0, 0};     // in the object's own space
    bool castShadow = false;  // a soft blob on the ground under it

    template <class V>
    static void Fields(V& v, MeshRenderer& c) {
        v("shape", c.shape);
        v("size", c.size);
        v("center", c.center);
        v("castShadow", c.castShadow);
        RendererFields(v, c);
    }
    void CheckData(DataIssues& issues) const;
};

// A flat picture lying in the object's x-z plane, facing up (a fill area's ring on the ground).
// The sprite is one of RenderAssets' procedural shapes; a material with the FillRing shader
// draws its ring instead.
class SpriteRenderer final : public Renderer {
public:
    std::string sprite;  // a procedural sprite's name
    Vec2 size{1, 1};

    template <class V>
    static void Fields(V& v, SpriteRenderer& c) {
        v("sprite", c.sprite);
        v("size", c.size);
        RendererFields(v, c);
    }
    void CheckData(DataIssues& issues) const;
};

}  // namespace platform
