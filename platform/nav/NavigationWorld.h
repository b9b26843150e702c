// NavigationWorld: the engine's navigation, one per engine: it knows every enabled NavMeshAgent
// and moves them once a frame. An agent that could not find a mesh when it was enabled (its
// surface came later) is placed as soon as there is one. It also keeps every navigation mesh
// built in the run by its content (NavMesh::ContentKey), so that a level like one made before
// takes that one's mesh instead of building it again.
#pragma once

#include "platform/core/Object.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class NavMesh;
class NavMeshAgent;
class NavMeshSurface;

class NavigationWorld {
public:
    // Every crowd moves by the frame's time, then every agent's object follows its agent.
    void Update(float deltaTime);

    std::size_t AgentCount() const { return agents_.size(); }
    std::size_t KeptMeshCount() const { return meshes_.size(); }
    // The enabled agents and the built surfaces, for the developer panel's drawing.
    const std::vector<Ref<NavMeshAgent>>& Agents() const { return agents_; }
    const std::vector<Ref<NavMeshSurface>>& Surfaces() const { return surfaces_; }

private:
    friend class NavMeshAgent;
    friend class NavMeshSurface;

    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    void Add(NavMeshSurface& surface);
    void Remove(NavMeshSurface& surface);
    std::shared_ptr<const NavMesh> FindMesh(const std::string& key) const;
    void KeepMesh(const std::string& key, std::shared_ptr<const NavMesh> mesh) { meshes_[key] = std::move(mesh); }

    std::vector<Ref<NavMeshAgent>> agents_;
    std::vector<Ref<NavMeshSurface>> surfaces_;
    std::map<std::string, std::shared_ptr<const NavMesh>> meshes_;  // for the run; a few at most
};

}  // namespace platform
