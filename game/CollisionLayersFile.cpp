/*
 * Fetches the layers from the asset library by file name and passes their matrix to the physics
 * world; a failed lookup skips the call.
 */
#include "game/CollisionLayersFile.h"

#include "platform/io/AssetLibrary.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

void UseCollisionLayers(const platform::AssetLibrary& library, platform::PhysicsWorld& physics) {
    if (const auto layers = library.Get<platform::CollisionLayers>(COLLISION_LAYERS_FILE))
        physics.SetLayers(layers->Matrix());
}

}  // namespace game
