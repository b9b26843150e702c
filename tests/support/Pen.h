// Test helper: a pen to walk in, made in code. A 20x20 ground (top at y 0, from -10 to 10 on x and
// z) walled by four fences 0.4 thick standing on its edges, optionally with a fence across the
// middle (along x at z 0) that leaves a gap at its east end, from x = gapStart to the east fence.
// The root carries the NavMeshSurface and may stand anywhere; everything is built before the pen is woken, so the mesh
// is built with all of it. Header only.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavMeshWalkable.h"
#include "platform/physics/BoxCollider.h"

#include <optional>

struct PenSettings {
    std::optional<float> gapStart;  // the middle fence's east end; none: no middle fence
    float agentRadius = 0.3f;
    platform::Vec3 origin{0};  // where its root stands; the pen's own coordinates are as above
};

class Pen {
public:
    static constexpr float HALF_SIZE = 10;
    static constexpr float FENCE_THICKNESS = 0.4f;

    explicit Pen(platform::Scene& scene, const PenSettings& settings = {}) : root_(scene.CreateObject("Pen")) {
        root_.SetActive(false);
        root_.GetTransform().SetPosition(settings.origin);
        auto& surface = root_.AddComponent<platform::NavMeshSurface>();
        surface.settings.agentRadius = settings.agentRadius;
        platform::GameObject& ground = Box("Ground", {0, -1, 0}, {2 * HALF_SIZE, 1, 2 * HALF_SIZE});
        ground.AddComponent<platform::NavMeshWalkable>();
        const float edge = HALF_SIZE;
        Fence("North", {0, 0, edge}, {2 * edge + FENCE_THICKNESS, 2, FENCE_THICKNESS});
        Fence("South", {0, 0, -edge}, {2 * edge + FENCE_THICKNESS, 2, FENCE_THICKNESS});
        Fence("East", {edge, 0, 0}, {FENCE_THICKNESS, 2, 2 * edge});
        Fence("West", {-edge, 0, 0}, {FENCE_THICKNESS, 2, 2 * edge});
        if (settings.gapStart) {
            const float west = -edge, east = *settings.gapStart;
            Fence("Middle", {(west + east) / 2, 0, 0}, {east - west, 2, FENCE_THICKNESS});
        }
        root_.SetActive(true);
    }

    platform::GameObject& Root() const { return root_; }
    platform::NavMeshSurface& Surface() const { return *root_.GetComponent<platform::NavMeshSurface>(); }

    // An object standing in the pen at a world position, created active under its root.
    platform::GameObject& Place(const char* name, platform::Vec3 position) const {
        platform::GameObject& object = root_.GetScene().CreateObject(name, &root_.GetTransform());
        object.GetTransform().SetPosition(position);
        return object;
    }
    platform::NavMeshAgent& AddAgent(platform::Vec3 position, float speed = 3) const {
        platform::GameObject& object = Place("Agent", position);
        object.SetActive(false);  // settings first
        auto& agent = object.AddComponent<platform::NavMeshAgent>();
        agent.params.speed = speed;
        agent.params.radius = 0.3f;
        object.SetActive(true);
        return agent;
    }

private:
    // A solid box whose base stands at `base`, in the pen's own coordinates.
    platform::GameObject& Box(const char* name, platform::Vec3 base, platform::Vec3 size) const {
        platform::GameObject& object = root_.GetScene().CreateObject(name, &root_.GetTransform());
        object.GetTransform().SetLocalPosition(base);
        auto& collider = object.AddComponent<platform::BoxCollider>();
        collider.size = size;
        collider.center = {0, size.y / 2, 0};
        return object;
    }
    void Fence(const char* name, platform::Vec3 base, platform::Vec3 size) const {
        Box(name, base, size).AddComponent<platform::NavMeshObstacle>();
    }

    platform::GameObject& root_;
};
