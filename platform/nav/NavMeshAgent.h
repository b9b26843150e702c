// NavMeshAgent: walks its object over the navigation mesh of the NavMeshSurface above it, to the
// destination it is given, along a path around the obstacles and clear of other agents, turning
// to face where it goes. While enabled it drives its object's position and rotation; it never
// leaves the mesh. An object taken out from under its surface (an animal lifted into the saucer)
// is let go, and the agent stands still until it is under a surface again.
//
// The navigation world moves agents once a frame, after the tweens (Engine::RunFrame).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/nav/NavCrowd.h"

#include <cstdint>
#include <vector>

namespace platform {

class NavMeshSurface;
class NavigationWorld;

class NavMeshAgent final : public Component {
public:
    NavAgentParams params;     // settings: speed, acceleration, radius, height
    float angularSpeed = 120;  // setting: degrees a second it turns toward where it walks

    template <class V>
    static void Fields(V& v, NavMeshAgent& c) {
        v("speed", c.params.speed);
        v("angularSpeed", c.angularSpeed);
        v("acceleration", c.params.acceleration);
        v("radius", c.params.radius);
        v("height", c.params.height);
    }
    void CheckData(DataIssues& issues) const;

    void SetSpeed(float speed);
    float Speed() const { return params.speed; }
    void SetAngularSpeed(float degreesPerSecond) { angularSpeed = degreesPerSecond; }
    float AngularSpeed() const { return angularSpeed; }

    // Heads for the mesh point nearest to `target` (a point off the mesh is taken to the nearest
    // point on it). False when the agent stands on no mesh or the mesh has nothing near.
    bool SetDestination(Vec3 target);
    // The mesh point it heads for; where it stands while it has none or stands on no mesh.
    Vec3 Destination() const;
    bool IsOnNavMesh() const { return crowdIndex_ >= 0; }
    Vec3 Velocity() const;
    // The corners it heads for next, from where it stands; empty off the mesh.
    void NextCorners(std::vector<Vec3>& corners) const;
    const NavMeshSurface* Surface() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;

    // Joins the crowd of the surface above, at the mesh point nearest to where it stands.
    bool Place();
    void Leave();
    // The surface it walks on while placed there, as long as that surface stands; null otherwise.
    NavMeshSurface* PlacedSurface() const;
    // Sends it to the mesh point nearest to the world point, which becomes destination_.
    bool Head(const NavMeshSurface& surface, Vec3 target);
    // After the crowd moved: to the transform, turning at most angularSpeed x deltaTime.
    void Follow(float deltaTime);

    Ref<NavMeshSurface> surface_;  // while placed
    std::int32_t crowdIndex_ = -1;
    std::size_t worldIndex_ = 0;  // in the navigation world's list, while enabled
    bool hasDestination_ = false;
    Vec3 destination_{0};  // in the world
};

}  // namespace platform
