// MeshBuilder: the triangle meshes of the procedural shapes, built once on the CPU. Every shape
// fits the box from -0.5 to 0.5 on each axis (a plane lies flat at y = 0), so a renderer's size
// is the scale of its mesh. Shapes are low-poly on purpose: the look is faceted and bright, and
// the drawing shades every face flat.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/RenderAssets.h"

#include <cstdint>
#include <vector>

namespace platform {

struct MeshVertex {
    Vec3 position{0};
    Vec2 uv{0};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    // Three a triangle, each wound so that (b - a) x (c - a) points out of the shape.
    std::vector<std::uint32_t> indices;
};

// Segments around the round shapes: enough to read as round on a phone, few enough to look cut;
// a multiple of four, so that the rim reaches the box's sides on both axes.
inline constexpr int ROUND_SEGMENTS = 16;

MeshData BuildMesh(MeshShape shape);

}  // namespace platform
