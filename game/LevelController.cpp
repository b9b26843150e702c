#include "game/LevelController.h"

#include "core/PreferencesWrapper.h"
#include "platform/core/DeveloperCommands.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <limits>
#include <string>

namespace game {

using D_Framework::PreferencesWrapper;

namespace {

// TestLevels: each level stands for a moment and goes shortly after the next one is there.
constexpr float TEST_LEVELS_DESTROY_DELAY = 0.15f;
// Longer than the destroy delay, so the replaced level's delay has run out before the next step
// begins.
constexpr float TEST_LEVELS_STEP_SECONDS = 0.25f;

}  // namespace

void LevelController::Awake() {
    Singleton::Awake();
    // Only the registered instance reads the store.
    if (!IsRegisteredInstance()) return;
    LoadData();
}

namespace {

// The renderers from the node down stop drawing; the objects go on as they were.
void HideRenderers(const platform::Transform& node) {
    for (const auto& component : node.GetGameObject().Components())
        if (auto* renderer = dynamic_cast<platform::Renderer*>(component.get())) renderer->SetEnabled(false);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) HideRenderers(*node.GetChild(i));
}

}  // namespace

void LevelController::CreateLevel(float currentLevelDestroyDelay) {
    const std::int32_t index = alwaysCreatedIndex != -1 ? alwaysCreatedIndex : currentLevelIndex;
    if (currentLevelDestroyDelay != 0 && currentLevel) {
        GetScene().Destroy(currentLevel->GetGameObject(), currentLevelDestroyDelay);
        // It waits for its destruction out of sight: the new level's near fence is no wall to
        // the eye, and its rings and trees would stand beyond it.
        HideRenderers(currentLevel->GetTransform());
    }

    const bool looping = index >= static_cast<std::int32_t>(tutorialLevelTemplates.size());
    const platform::SceneTemplate* levelTemplate = TemplateFor(index);
    if (!levelTemplate) {
        // Validation refuses such data; this only guards a run on data it never saw.
        platform::Log::Error("No level template for level index {0}", index);
        return;
    }
    const platform::Vec3 position = levelInstantiationPositionStep * static_cast<float>(currentLevelIndex);
    platform::GameObject& copy = levelTemplate->Instantiate(GetScene(), position);
    if (looping) platform::Log::Info("{0}", copy.Name());

    currentLevel = copy.GetComponent<Level>();
    if (currentLevel) currentLevel->StartLevel();
}

const platform::SceneTemplate* LevelController::TemplateFor(std::int32_t index) const {
    const auto tutorialCount = static_cast<std::int32_t>(tutorialLevelTemplates.size());
    if (index < 0) return nullptr;
    if (index < tutorialCount) return tutorialLevelTemplates[index].get();
    const auto loopingCount = static_cast<std::int32_t>(levelTemplates.size());
    if (loopingCount == 0) return nullptr;
    // With 3 tutorial and 4 looping templates, index 9 gives (9 - 3) % 4 = 2. The test for an
    // empty list above prevents a division by zero.
    return levelTemplates[(index - tutorialCount) % loopingCount].get();
}

bool LevelController::IsInCurrentLevel(const platform::Transform& node) const {
    return currentLevel && node.IsChildOf(currentLevel->GetTransform());
}

void LevelController::IncreaseCurrentLevelIndex() {
    // NOTE: the last index repeats rather than wrapping to a negative one, which the next load
    // would take for a damaged store and reset all progress. No player gets this far.
    if (currentLevelIndex < std::numeric_limits<std::int32_t>::max()) ++currentLevelIndex;
    SaveData();
}

void LevelController::DestroyCurrentLevel() {
    if (!currentLevel) return;
    currentLevel->DestroyLevel();
    // Cleared so that a later CreateLevel does not schedule the same object for destruction again.
    currentLevel = {};
}

void LevelController::SaveData() { PreferencesWrapper::SetInt(CURRENT_LEVEL_INDEX_PREFS_KEY, currentLevelIndex); }

void LevelController::LoadData() {
    currentLevelIndex = PreferencesWrapper::GetInt(CURRENT_LEVEL_INDEX_PREFS_KEY);
    if (currentLevelIndex < 0) {
        // Only a damaged store holds this; the index only ever grows from 0.
        platform::Log::Error("Stored level index {0} is invalid; starting from the first level", currentLevelIndex);
        currentLevelIndex = 0;
    }
}

// Selects the per-level tables, not the template: the tutorial count is not subtracted. With 4
// looping templates, stored index 9 gives 9 % 4 = 1. A fixed index is returned unreduced.
std::int32_t LevelController::CurrentLevelIndex() const {
    if (alwaysCreatedIndex != -1) return alwaysCreatedIndex;
    if (levelTemplates.empty()) return currentLevelIndex;
    return currentLevelIndex % static_cast<std::int32_t>(levelTemplates.size());
}

void LevelController::ResetLevelState() {
    alwaysCreatedIndex = -1;
    PreferencesWrapper::SetInt(CURRENT_LEVEL_INDEX_PREFS_KEY, 0);
}

void LevelController::WinLevel() {
    if (currentLevel) currentLevel->WinDebug();
}

void LevelController::TestLevels() { StartCoroutine(TestLevelsRoutine(debugLevelIterations)); }

// Each step also saves the raised index, so a test run moves the stored progress. Zero or fewer
// iterations do nothing.
platform::Routine LevelController::TestLevelsRoutine(std::int32_t iterations) {
    for (std::int32_t i = 0; i < iterations; ++i) {
        IncreaseCurrentLevelIndex();
        CreateLevel(TEST_LEVELS_DESTROY_DELAY);
        co_await platform::WaitForSeconds{TEST_LEVELS_STEP_SECONDS};
    }
}

void LevelController::CheckData(platform::DataIssues& issues) const {
    const auto total = static_cast<std::int32_t>(tutorialLevelTemplates.size() + levelTemplates.size());
    if (alwaysCreatedIndex != -1 && (alwaysCreatedIndex < 0 || alwaysCreatedIndex >= total))
        issues.Error("alwaysCreatedIndex",
                     fmt::format("{0} is outside the {1} level templates (use -1 for off)", alwaysCreatedIndex, total));
    // With a fixed index the looping list may be empty, since the template can come from the
    // tutorial list.
    if (alwaysCreatedIndex == -1 && levelTemplates.empty())
        issues.Error("levelTemplates", "is empty, but the levels after the tutorial levels are taken from it");
    auto checkRoots = [&](const char* field, const auto& templates) {
        for (std::size_t i = 0; i < templates.size(); ++i) {
            const std::string path = fmt::format("{0}/{1}", field, i);
            // The empty entry is tested first because the root check dereferences it.
            if (!templates[i])
                issues.Error(path, "no level template given");
            else if (!templates[i]->RootHasComponent("Level"))
                issues.Error(path, fmt::format("'{0}' has no Level at its root", templates[i]->FileName()));
        }
    };
    checkRoots("tutorialLevelTemplates", tutorialLevelTemplates);
    checkRoots("levelTemplates", levelTemplates);
}

// Counts the indices CurrentLevelIndex can reach, starting at 0: a fixed index of 6 needs 7
// tables, while 4 looping templates need 4.
std::int32_t LevelController::PerLevelDataIndexCount() const {
    // CheckData refuses a fixed index past the lists, but the count is taken before that verdict
    // and must not wrap on the largest index.
    if (alwaysCreatedIndex != -1)
        return static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{alwaysCreatedIndex} + 1, std::numeric_limits<std::int32_t>::max()));
    return static_cast<std::int32_t>(levelTemplates.size());
}

REGISTER_COMPONENT(LevelController);

REGISTER_DEVELOPER_COMMAND(ResetLevelState, [] {
    if (auto* controller = LevelController::Instance()) controller->ResetLevelState();
});
REGISTER_DEVELOPER_COMMAND(WinLevel, [] {
    if (auto* controller = LevelController::Instance()) controller->WinLevel();
});
// Does nothing when no controller is registered.
REGISTER_DEVELOPER_COMMAND(TestLevels, [] {
    if (auto* controller = LevelController::Instance()) controller->TestLevels();
});

}  // namespace game
