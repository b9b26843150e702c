/*
 * Runs one level from its start to its win, reporting each step on the event bus. StartLevel
 * restores the score and announces the level; Start then hides the next-level area and may replay
 * the win. From there each TryWin adds a point, which is saved only while the level controller
 * holds this object as its current level.
 */
#include "game/Level.h"

#include "core/events/EventController.h"
#include "game/LevelController.h"
#include "game/SavedLevelProgress.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace game {

using D_Framework::Events::EventController;
using D_Framework::Events::LevelInitializedData;
using D_Framework::Events::LevelProgressChangedData;
using D_Framework::Events::ObservedEventType;

void Level::CheckData(platform::DataIssues& issues) const {
    if (scoreRequirement < 0) issues.Error("scoreRequirement", "a score requirement cannot be negative");
}

void Level::StartLevel() {
    // The level in play when the game was left comes back with its score.
    if (const LevelController* levels = PlayingLevels())
        currentScore = SavedLevelProgress::Load(levels->CurrentLevelIndexRaw()).score;
    EventController::TriggerEvent(
        ObservedEventType::LevelInitialized,
        LevelInitializedData{GetTransform(), sellPointTransform, upgradePointTransform, alwaysShowDirectionArrow});
    AnnounceProgress();
    OnLevelInitialized.Invoke();
}

void Level::Start() {
    // Runs after StartLevel, which the level controller calls right after creating the copy.
    if (nextLevelArea) nextLevelArea->SetActive(false);
    // One left already won is won again, its next-level area waiting.
    if (scoreRequirement > 0 && currentScore >= scoreRequirement) AnnounceWin();
}

// With a requirement of 5, the fourth point returns false, the fifth and later ones true. A
// requirement of 0 is met by the first point, not in Start.
bool Level::TryWin() {
    ++currentScore;
    if (const LevelController* levels = PlayingLevels())
        SavedLevelProgress::SaveScore(levels->CurrentLevelIndexRaw(), currentScore);
    AnnounceProgress();
    if (currentScore < scoreRequirement) return false;
    // Never latched: every further point is the same news again.
    AnnounceWin();
    return true;
}

void Level::AnnounceWin() {
    OnLevelScoreRequirementMet.Invoke();
    ShowNextLevelAreaAndAnnounceWin();
}

// CreateLevel stores the new copy as current before calling StartLevel, so the score can be
// restored there. A replaced level awaiting destruction gets null; otherwise its points would be
// saved under the new level's index.
const LevelController* Level::PlayingLevels() const {
    const LevelController* levels = LevelController::Instance();
    return levels && levels->CurrentLevel() == this ? levels : nullptr;
}

// Leaves the score alone and does not invoke OnLevelScoreRequirementMet.
void Level::WinDebug() { ShowNextLevelAreaAndAnnounceWin(); }

void Level::DestroyLevel() { GetScene().Destroy(GetGameObject()); }

platform::Vec3 Level::StartLevelPosition() const {
    return startLevelPositionTransform ? startLevelPositionTransform->Position() : GetTransform().Position();
}

void Level::AnnounceProgress() const {
    EventController::TriggerEvent(ObservedEventType::LevelProgressChanged,
                                  LevelProgressChangedData{currentScore, scoreRequirement});
}

void Level::ShowNextLevelAreaAndAnnounceWin() {
    // Stays empty when the level has no next-level area; LevelWon is still triggered with it.
    platform::Ref<platform::Transform> areaTransform;
    if (nextLevelArea) {
        nextLevelArea->SetActive(true);
        areaTransform = nextLevelArea->GetTransform();
    }
    EventController::TriggerEvent(ObservedEventType::LevelWon, areaTransform);
}

REGISTER_COMPONENT(Level);

}  // namespace game
