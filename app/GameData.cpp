#include "app/GameData.h"

#include "platform/core/Random.h"
#include "platform/engine/Engine.h"

namespace game {

std::unique_ptr<platform::AssetLibrary> LoadGameData(const std::filesystem::path& folder,
                                                     platform::DataReport& report) {
    auto library = platform::AssetLibrary::Load(folder, report);
    const auto main = library->Get<platform::SceneTemplate>(MAIN_SCENE_FILE);
    if (!main || !main->IsScene())
        report.Add({library->DisplayName(MAIN_SCENE_FILE), "", "the main scene is missing (a file with \"objects\")"});
    platform::Engine scratch;
    library->CheckTemplates(scratch.GetScene(), report);
    return library;
}

void LoadMainScene(const platform::AssetLibrary& library, platform::Engine& engine, std::optional<std::uint32_t> seed) {
    // After the engine (which restores the default seed) and before anything of the scene draws.
    if (seed) platform::Random::Seed(*seed);
    library.Get<platform::SceneTemplate>(MAIN_SCENE_FILE)->LoadInto(engine.GetScene());
}

}  // namespace game
