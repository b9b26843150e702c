// NavCrowd: the agents walking on one navigation mesh, moved together by Detour's crowd: each
// follows a path to its target around the obstacles, steers clear of the others and never leaves
// the mesh. Agents are known by an index that stays theirs until they are removed; the crowd
// makes room for more by itself (moving everyone into a crowd twice as large, the only time it
// allocates after it is made).
#pragma once

#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class NavMesh;

struct NavAgentParams {
    float radius = 0.5f;  // kept from other agents
    float height = 1.0f;
    float speed = 3.5f;         // the fastest it walks, in units a second
    float acceleration = 8.0f;  // units a second squared
};

class NavCrowd {
public:
    static constexpr std::int32_t INITIAL_CAPACITY = 16;

    explicit NavCrowd(const NavMesh& mesh);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // A new agent at the mesh point nearest to `position`; -1 when the mesh has none near it.
    std::int32_t Add(Vec3 position, const NavAgentParams& params);
    void Remove(std::int32_t agent);
    void SetParams(std::int32_t agent, const NavAgentParams& params);
    // Sends the agent to the mesh point nearest to `target`, which `onMesh` receives. False (and
    // nothing changes) when the mesh has none near it.
    bool SetTarget(std::int32_t agent, Vec3 target, Vec3& onMesh);

    // Moves every agent by `deltaTime` seconds.
    void Update(float deltaTime);

    Vec3 Position(std::int32_t agent) const;
    Vec3 Velocity(std::int32_t agent) const;
    // The corners the agent heads for next, from where it stands (at most a few: the crowd plans
    // only so far ahead), into `corners`.
    void NextCorners(std::int32_t agent, std::vector<Vec3>& corners) const;
    std::int32_t Capacity() const { return capacity_; }
    std::int32_t Count() const { return count_; }

private:
    struct Detail;
    void Grow();

    const NavMesh& mesh_;
    std::unique_ptr<Detail> detail_;
    std::int32_t capacity_ = 0;
    std::int32_t count_ = 0;
};

}  // namespace platform
