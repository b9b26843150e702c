// The game's collision layers: the data folder's collision_layers.json (a CollisionLayers), on
// which every run and every check of the data puts the physics world. Without the file the world
// keeps its one layer that meets everything.
#pragma once

namespace platform {
class AssetLibrary;
class PhysicsWorld;
}  // namespace platform

namespace game {

inline constexpr const char* COLLISION_LAYERS_FILE = "collision_layers.json";

// Puts the world on the library's collision layers, if it has them.
void UseCollisionLayers(const platform::AssetLibrary& library, platform::PhysicsWorld& physics);

}  // namespace game
