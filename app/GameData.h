// The data the game runs on: every file of the data folder, read and checked before the game
// starts. The main scene is "main.json"; the physics world's layers are "collision_layers.json"
// (without it, one layer that meets everything).
#pragma once

#include "game/CollisionLayersFile.h"
#include "game/MainScene.h"
#include "platform/core/DataReport.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace platform {
class Engine;
}

namespace game {

// Reads the folder and checks it as the game would use it: every template and scene is built
// once, without running the game, in an engine of its own with the data's collision layers, and
// the scene to start (the main scene unless a run names another) must be there. Call it while no
// other engine runs.
std::unique_ptr<platform::AssetLibrary> LoadGameData(const std::filesystem::path& folder, platform::DataReport& report,
                                                     std::string_view startScene = MAIN_SCENE_FILE);

// Stores a raw level index in the engine's preferences as play stores a level reached, so that
// the run (and the next ones) start there. Call it before LoadMainScene.
void StoreLevelIndex(platform::Engine& engine, std::int32_t rawLevelIndex);

}  // namespace game
