#include "platform/render/MeshBuilder.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float TURN = 2 * std::numbers::pi_v<float>;
constexpr int SPHERE_RINGS = 8;
constexpr int CAPSULE_CAP_RINGS = 4;

class Builder {
public:
    std::uint32_t Vertex(Vec3 position, Vec2 uv) {
        mesh_.vertices.push_back({position, uv});
        return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
    }
    // Three corners given counter-clockwise as seen from outside in a right-handed frame.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    MeshData Take() { return std::move(mesh_); }

    // A face of the box: `normal` out, `u` and `v` along its sides (u x v = normal).
    void BoxFace(Vec3 normal, Vec3 u, Vec3 v) {
        const Vec3 centre = normal * 0.5f;
        const std::uint32_t a = Vertex(centre - u * 0.5f - v * 0.5f, {0, 0});
        const std::uint32_t b = Vertex(centre + u * 0.5f - v * 0.5f, {1, 0});
        const std::uint32_t c = Vertex(centre + u * 0.5f + v * 0.5f, {1, 1});
        const std::uint32_t d = Vertex(centre - u * 0.5f + v * 0.5f, {0, 1});
        Quad(a, b, c, d);
    }

    // A disc at height y facing up (or down), radius 0.5.
    void Disc(float y, bool up) {
        const std::uint32_t centre = Vertex({0, y, 0}, {0.5f, 0.5f});
        for (int i = 0; i <= ROUND_SEGMENTS; ++i) {
            const float angle = TURN * static_cast<float>(i) / ROUND_SEGMENTS;
            const Vec2 rim{std::cos(angle) * 0.5f, std::sin(angle) * 0.5f};
            const std::uint32_t index = Vertex({rim.x, y, rim.y}, rim + Vec2{0.5f});
            // Going around from +x toward +z turns clockwise seen from above.
            if (i > 0) up ? Triangle(centre, index, index - 1) : Triangle(centre, index - 1, index);
        }
    }

    // A surface of revolution around y through the profile points (radius, height), from the
    // bottom up; u goes around, v along the profile.
    void Revolve(const std::vector<Vec2>& profile) {
        const auto columns = static_cast<std::uint32_t>(ROUND_SEGMENTS + 1);
        const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
        for (std::size_t row = 0; row < profile.size(); ++row) {
            for (int i = 0; i <= ROUND_SEGMENTS; ++i) {
                const float angle = TURN * static_cast<float>(i) / ROUND_SEGMENTS;
                const Vec2 point = profile[row];
                Vertex({std::cos(angle) * point.x, point.y, std::sin(angle) * point.x},
                       {static_cast<float>(i) / ROUND_SEGMENTS,
                        static_cast<float>(row) / static_cast<float>(profile.size() - 1)});
            }
        }
        for (std::uint32_t row = 0; row + 1 < profile.size(); ++row) {
            for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(ROUND_SEGMENTS); ++i) {
                const std::uint32_t a = base + row * columns + i;
                const std::uint32_t b = a + 1;
                const std::uint32_t c = b + columns;
                const std::uint32_t d = a + columns;
                // Rows that collapse to a point (a pole, a tip) leave degenerate triangles out.
                if (profile[row].x > 0) Triangle(a, c, b);
                if (profile[row + 1].x > 0) Triangle(a, d, c);
            }
        }
    }

private:
    MeshData mesh_;
};

std::vector<Vec2> ArcProfile(int rings, float fromAngle, float toAngle, float radius, float centreY) {
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float angle = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(rings);
        // The poles land exactly on the axis, so that Revolve knows them as points.
        const float x = std::cos(angle) * radius;
        profile.push_back({x > 1e-6f ? x : 0.0f, centreY + std::sin(angle) * radius});
    }
    return profile;
}

}  // namespace

MeshData BuildMesh(MeshShape shape) {
    Builder builder;
    constexpr float QUARTER = TURN / 4;
    switch (shape) {
        case MeshShape::Box:
            builder.BoxFace({1, 0, 0}, {0, 0, -1}, {0, 1, 0});
            builder.BoxFace({-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
            builder.BoxFace({0, 1, 0}, {1, 0, 0}, {0, 0, -1});
            builder.BoxFace({0, -1, 0}, {1, 0, 0}, {0, 0, 1});
            builder.BoxFace({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
            builder.BoxFace({0, 0, -1}, {-1, 0, 0}, {0, 1, 0});
            break;
        case MeshShape::Sphere:
            builder.Revolve(ArcProfile(SPHERE_RINGS, -QUARTER, QUARTER, 0.5f, 0));
            break;
        case MeshShape::Cylinder:
            builder.Revolve({{0.5f, -0.5f}, {0.5f, 0.5f}});
            builder.Disc(0.5f, true);
            builder.Disc(-0.5f, false);
            break;
        case MeshShape::Cone:
            builder.Revolve({{0.5f, -0.5f}, {0, 0.5f}});
            builder.Disc(-0.5f, false);
            break;
        case MeshShape::Capsule: {
            // NOTE: the unit capsule is twice as tall as it is wide; a renderer of another
            // aspect stretches its caps with it.
            auto profile = ArcProfile(CAPSULE_CAP_RINGS, -QUARTER, 0, 0.25f, -0.25f);
            const auto top = ArcProfile(CAPSULE_CAP_RINGS, 0, QUARTER, 0.25f, 0.25f);
            profile.insert(profile.end(), top.begin(), top.end());
            for (Vec2& point : profile) point.x *= 2;  // the unit box is as wide as it is tall
            builder.Revolve(profile);
            break;
        }
        case MeshShape::Plane: {
            const std::uint32_t a = builder.Vertex({-0.5f, 0, -0.5f}, {0, 0});
            const std::uint32_t b = builder.Vertex({0.5f, 0, -0.5f}, {1, 0});
            const std::uint32_t c = builder.Vertex({0.5f, 0, 0.5f}, {1, 1});
            const std::uint32_t d = builder.Vertex({-0.5f, 0, 0.5f}, {0, 1});
            builder.Quad(a, d, c, b);
            break;
        }
    }
    return builder.Take();
}

}  // namespace platform
