#include "platform/nav/NavigationWorld.h"

#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"

#include <algorithm>

namespace platform {

void NavigationWorld::Update(float deltaTime) {
    // Placing an agent or letting it go changes nothing in the list.
    for (const Ref<NavMeshAgent>& ref : agents_) {
        NavMeshAgent& agent = *ref;
        if (!agent.IsOnNavMesh()) {
            agent.Place();
        } else {
            const NavMeshSurface* surface = agent.PlacedSurface();
            if (!surface || !agent.GetTransform().IsChildOf(surface->GetTransform())) agent.Leave();
        }
    }
    for (const Ref<NavMeshSurface>& surface : surfaces_)
        if (NavCrowd* crowd = surface->Crowd()) crowd->Update(deltaTime);
    for (const Ref<NavMeshAgent>& ref : agents_)
        if (ref->IsOnNavMesh()) ref->Follow(deltaTime);
}

// An agent is in the list exactly while it is enabled (its OnEnable adds it, its OnDisable takes
// it out), so every entry is alive.
void NavigationWorld::Add(NavMeshAgent& agent) {
    agent.worldIndex_ = agents_.size();
    agents_.emplace_back(&agent);
}

void NavigationWorld::Remove(NavMeshAgent& agent) {
    const std::size_t index = agent.worldIndex_;
    if (index >= agents_.size() || agents_[index].Get() != &agent) return;
    agents_[index] = agents_.back();
    agents_[index]->worldIndex_ = index;
    agents_.pop_back();
}

std::shared_ptr<const NavMesh> NavigationWorld::FindMesh(const std::string& key) const {
    const auto found = meshes_.find(key);
    return found == meshes_.end() ? nullptr : found->second;
}

void NavigationWorld::Add(NavMeshSurface& surface) { surfaces_.emplace_back(&surface); }

void NavigationWorld::Remove(NavMeshSurface& surface) {
    std::erase_if(surfaces_, [&surface](const Ref<NavMeshSurface>& entry) { return entry.Get() == &surface; });
}

}  // namespace platform
