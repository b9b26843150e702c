#include "app/GameData.h"

#include "game/CollisionLayersFile.h"
#include "game/LevelController.h"
#include "platform/engine/Engine.h"
#include "platform/physics/CollisionLayers.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace game {
namespace {

// What the game cannot run without, and the component type that stands for it in the main scene.
struct RequiredPart {
    std::string_view typeName;
    std::string_view what;
};
// Each part is looked for by its type name, so renaming a component type means changing its entry
// here.
constexpr std::array REQUIRED_PARTS{
    RequiredPart{"GameSequenceController", "the game sequence that starts the first level"},
    RequiredPart{"LevelController", "the level controller with the level templates"},
    RequiredPart{"GameStatsController", "the stats controller with the upgrade tables"},
    RequiredPart{"Saucer", "the player's saucer"},
    RequiredPart{"SaucerMovementController", "the saucer's movement"},
    RequiredPart{"SaucerRay", "the saucer's beam"},
    RequiredPart{"Camera", "a camera"},
    RequiredPart{"FloatingJoystick", "the joystick"},
};

void CheckMainScene(const platform::AssetLibrary& library, platform::DataReport& report) {
    const std::string file = library.DisplayName(MAIN_SCENE_FILE);
    const auto main = library.Get<platform::SceneTemplate>(MAIN_SCENE_FILE);
    if (!main || !main->IsScene()) {
        // A main.json that could not be read has said why already.
        const auto& errors = report.Errors();
        // One error per cause: the missing scene is reported only if the file has no error yet,
        // and the return below keeps every required part from being reported as missing too.
        if (std::none_of(errors.begin(), errors.end(), [&file](const auto& error) { return error.file == file; }))
            report.Add({file, "", "the main scene is missing (a file with \"objects\")"});
        return;
    }
    for (const RequiredPart& part : REQUIRED_PARTS)
        if (!main->HasComponent(part.typeName))
            report.Add({file, "/objects", fmt::format("no object carries a {0} ({1})", part.typeName, part.what)});
}

}  // namespace

std::unique_ptr<platform::AssetLibrary> LoadGameData(const std::filesystem::path& folder, platform::DataReport& report,
                                                     std::string_view startScene) {
    auto library = platform::AssetLibrary::Load(folder, report);
    CheckMainScene(*library, report);  // the game's own scene stays whole whichever scene a run starts
    // The main scene was checked just above, so only another start scene needs this test. It is
    // not held to REQUIRED_PARTS.
    if (startScene != MAIN_SCENE_FILE) {
        const auto scene = library->Get<platform::SceneTemplate>(startScene);
        if (!scene || !scene->IsScene())
            report.Add({library->DisplayName(startScene), "", "no such scene (a file with \"objects\")"});
    }
    // A folder without this file passes; only a file that is there but does not hold collision
    // layers is an error.
    if (library->Find(COLLISION_LAYERS_FILE) && !library->Get<platform::CollisionLayers>(COLLISION_LAYERS_FILE))
        report.Add({library->DisplayName(COLLISION_LAYERS_FILE), "", "expected the collision layers (a CollisionLayers)"});
    // This engine lasts only until the function returns. It gets its layers before the templates
    // are checked, in the same order as in LoadMainScene.
    platform::Engine scratch;
    UseCollisionLayers(*library, scratch.Physics());
    library->CheckTemplates(scratch.GetScene(), report);
    return library;
}

void StoreLevelIndex(platform::Engine& engine, std::int32_t rawLevelIndex) {
    // Written under LevelController's own key and with no range check here; the --level option
    // already limits its number to 0 and above.
    engine.Preferences().SetInt(LevelController::CURRENT_LEVEL_INDEX_PREFS_KEY, rawLevelIndex);
}

}  // namespace game
