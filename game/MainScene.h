// The game's own scene: "main.json" of the data folder, which holds the game sequence, the level
// controller, the stats, the saucer, the camera and the HUD, and makes the current level.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {
class AssetLibrary;
class Scene;
}  // namespace platform

namespace game {

inline constexpr const char* MAIN_SCENE_FILE = "main.json";

// Builds the scene to start (the main scene unless a run names another) of checked data into
// `scene`, the global random source seeded with `seed` if given (else left at the engine's
// default seed) and the scene's physics on the data's collision layers: the start of every run,
// and of every test that plays the shipped game, before its first frame.
void LoadMainScene(const platform::AssetLibrary& library, platform::Scene& scene,
                   std::optional<std::uint32_t> seed = std::nullopt, std::string_view startScene = MAIN_SCENE_FILE);

}  // namespace game
