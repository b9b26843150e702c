#include "platform/nav/NavCrowd.h"

#include "platform/nav/NavMeshDetour.h"

#include <recastnavigation/DetourCrowd.h>

#include <algorithm>

namespace platform {
namespace {

// The widest agent the crowd is made for: it sizes the neighbour grid and how far around an
// agent others and the mesh's edges are looked at.
constexpr float MAXIMUM_AGENT_RADIUS = 1.5f;
// Steering: follow the path's corners smoothly, push apart from the others (the crowd also
// resolves overlaps every update), and keep the path short as the agent goes. Velocity sampling
// against the others and the mesh's edges is left out: it keeps agents a radius off edges the mesh
// is already shrunk by, so they never reach a destination at the edge, and it costs the most.
constexpr unsigned char UPDATE_FLAGS =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
constexpr float SEPARATION_WEIGHT = 2.0f;
// Others this many radii away are looked at; the path is optimised this many radii ahead.
constexpr float COLLISION_QUERY_RADII = 12.0f;
constexpr float PATH_OPTIMIZATION_RADII = 30.0f;

dtCrowdAgentParams DetourParams(const NavAgentParams& params) {
    dtCrowdAgentParams detour{};
    detour.radius = std::min(params.radius, MAXIMUM_AGENT_RADIUS);
    detour.height = params.height;
    detour.maxAcceleration = params.acceleration;
    detour.maxSpeed = params.speed;
    detour.collisionQueryRange = detour.radius * COLLISION_QUERY_RADII;
    detour.pathOptimizationRange = detour.radius * PATH_OPTIMIZATION_RADII;
    detour.separationWeight = SEPARATION_WEIGHT;
    detour.updateFlags = UPDATE_FLAGS;
    detour.obstacleAvoidanceType = 0;
    detour.queryFilterType = 0;
    return detour;
}

}  // namespace

struct NavCrowd::Detail {
    dtCrowd* crowd = nullptr;
    ~Detail() { dtFreeCrowd(crowd); }

    bool Init(const NavMesh& mesh, std::int32_t capacity) {
        crowd = dtAllocCrowd();
        if (!crowd || !crowd->init(capacity, MAXIMUM_AGENT_RADIUS, mesh.Internals().mesh)) return false;
        // Only the mesh's walkable polygons, as the mesh's own queries.
        *crowd->getEditableFilter(0) = mesh.Internals().filter;
        return true;
    }
};

NavCrowd::NavCrowd(const NavMesh& mesh) : mesh_(mesh), detail_(std::make_unique<Detail>()) {
    if (detail_->Init(mesh_, INITIAL_CAPACITY)) capacity_ = INITIAL_CAPACITY;
}

NavCrowd::~NavCrowd() = default;

void NavCrowd::Grow() {
    auto larger = std::make_unique<Detail>();
    const std::int32_t capacity = std::max(INITIAL_CAPACITY, capacity_ * 2);
    if (!larger->Init(mesh_, capacity)) return;
    // Slot by slot, the free ones too, so that every agent keeps its index (a crowd hands out
    // the first free slot); the free ones are let go once all are placed.
    for (std::int32_t i = 0; i < capacity_; ++i) {
        const dtCrowdAgent* agent = detail_->crowd->getAgent(i);
        larger->crowd->addAgent(agent->npos, &agent->params);
    }
    for (std::int32_t i = 0; i < capacity_; ++i) {
        const dtCrowdAgent* agent = detail_->crowd->getAgent(i);
        if (!agent->active)
            larger->crowd->removeAgent(i);
        else if (agent->targetState != DT_CROWDAGENT_TARGET_NONE && agent->targetRef != 0)
            larger->crowd->requestMoveTarget(i, agent->targetRef, agent->targetPos);
    }
    detail_ = std::move(larger);
    capacity_ = capacity;
}

std::int32_t NavCrowd::Add(Vec3 position, const NavAgentParams& params) {
    Vec3 onMesh{0};
    if (mesh_.Internals().Nearest(&position.x, &onMesh.x) == 0) return -1;
    if (count_ >= capacity_) Grow();
    if (count_ >= capacity_) return -1;
    const dtCrowdAgentParams detour = DetourParams(params);
    const std::int32_t agent = detail_->crowd->addAgent(&onMesh.x, &detour);
    if (agent >= 0) ++count_;
    return agent;
}

void NavCrowd::Remove(std::int32_t agent) {
    if (agent < 0 || agent >= capacity_ || !detail_->crowd->getAgent(agent)->active) return;
    detail_->crowd->removeAgent(agent);
    --count_;
}

void NavCrowd::SetParams(std::int32_t agent, const NavAgentParams& params) {
    const dtCrowdAgentParams detour = DetourParams(params);
    detail_->crowd->updateAgentParameters(agent, &detour);
}

bool NavCrowd::SetTarget(std::int32_t agent, Vec3 target, Vec3& onMesh) {
    Vec3 nearest{0};
    const dtPolyRef ref = mesh_.Internals().Nearest(&target.x, &nearest.x);
    if (ref == 0 || !detail_->crowd->requestMoveTarget(agent, ref, &nearest.x)) return false;
    onMesh = nearest;
    return true;
}

void NavCrowd::Update(float deltaTime) {
    if (count_ > 0 && deltaTime > 0) detail_->crowd->update(deltaTime, nullptr);
}

Vec3 NavCrowd::Position(std::int32_t agent) const {
    const float* p = detail_->crowd->getAgent(agent)->npos;
    return {p[0], p[1], p[2]};
}

Vec3 NavCrowd::Velocity(std::int32_t agent) const {
    const float* v = detail_->crowd->getAgent(agent)->vel;
    return {v[0], v[1], v[2]};
}

void NavCrowd::NextCorners(std::int32_t agent, std::vector<Vec3>& corners) const {
    const dtCrowdAgent* detour = detail_->crowd->getAgent(agent);
    corners.clear();
    for (int i = 0; i < detour->ncorners; ++i)
        corners.push_back({detour->cornerVerts[3 * i], detour->cornerVerts[3 * i + 1], detour->cornerVerts[3 * i + 2]});
}

}  // namespace platform
