// LevelController: keeps the persistent level index, picks the level template for it (tutorial
// levels first, then a list that repeats without end), creates the level at its place along the
// level step and destroys the previous one, which stops drawing at once while it waits for that.
#pragma once

#include "core/Singleton.h"
#include "game/ISaving.h"
#include "game/Level.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/io/SceneTemplate.h"
#include "platform/routine/Routine.h"

#include <cstdint>
#include <vector>

namespace game {

class LevelController final : public D_Framework::Singleton<LevelController>, public ISaving {
public:
    static constexpr const char* CURRENT_LEVEL_INDEX_PREFS_KEY = "CurrentLevel";

    std::vector<platform::AssetRef<platform::SceneTemplate>> tutorialLevelTemplates;
    std::vector<platform::AssetRef<platform::SceneTemplate>> levelTemplates;
    std::int32_t alwaysCreatedIndex = -1;
    platform::Vec3 levelInstantiationPositionStep{0, 0, 20};
    std::int32_t debugLevelIterations = 25;

    template <class V>
    static void Fields(V& v, LevelController& c) {
        v("tutorialLevelTemplates", c.tutorialLevelTemplates);
        v("levelTemplates", c.levelTemplates);
        v("alwaysCreatedIndex", c.alwaysCreatedIndex);
        v("levelInstantiationPositionStep", c.levelInstantiationPositionStep);
        v("debugLevelIterations", c.debugLevelIterations);
    }

    void CreateLevel(float currentLevelDestroyDelay);
    void IncreaseCurrentLevelIndex();
    void DestroyCurrentLevel();

    void SaveData() override;
    void LoadData() override;

    Level* CurrentLevel() const { return currentLevel.Get(); }
    // Whether the node belongs to the current level (its root or anything below it). While the
    // next level is there and the last one not yet gone, both hear the same news; only what is
    // in the current level answers a sale's SellFinished, so a sale is paid once.
    bool IsInCurrentLevel(const platform::Transform& node) const;
    // The index of the per-level data (upgrade tables, object values).
    std::int32_t CurrentLevelIndex() const;
    // The number of levels advanced since the first run.
    std::int32_t CurrentLevelIndexRaw() const { return currentLevelIndex; }
    platform::Vec3 LevelInstantiationPositionStep() const { return levelInstantiationPositionStep; }

    // Per-level data indices run from 0 to this count - 1; every table list needs that many.
    std::int32_t PerLevelDataIndexCount() const;
    void CheckData(platform::DataIssues& issues) const;

    // Developer commands.
    void ResetLevelState();
    void WinLevel();
    void TestLevels();

protected:
    void Awake() override;

private:
    const platform::SceneTemplate* TemplateFor(std::int32_t index) const;
    platform::Routine TestLevelsRoutine(std::int32_t iterations);

    platform::Ref<Level> currentLevel;
    std::int32_t currentLevelIndex = 0;
};

}  // namespace game
