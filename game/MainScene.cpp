#include "game/MainScene.h"

#include "game/CollisionLayersFile.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

void LoadMainScene(const platform::AssetLibrary& library, platform::Scene& scene, std::optional<std::uint32_t> seed,
                   std::string_view startScene) {
    // After the engine (which restores the default seed) and before anything of the scene draws.
    if (seed) platform::Random::Seed(*seed);
    UseCollisionLayers(library, scene.Service<platform::PhysicsWorld>());
    library.Get<platform::SceneTemplate>(startScene)->LoadInto(scene);
}

}  // namespace game
