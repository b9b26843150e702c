// Level: the component at the root of every level template. It counts the level's score
// against its requirement, announces the level's start and progress on the event bus and shows
// the next-level area when the requirement is met. The level in play saves its score on every
// point and takes it back when it is made again on the next start (SavedLevelProgress); one left
// won is won again as it starts.
#pragma once

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <cstdint>

namespace game {

class LevelController;

class Level final : public platform::Component {
public:
    std::int32_t scoreRequirement = 5;
    platform::Vec3 cameraStartPosition{0};
    platform::Ref<platform::Transform> startLevelPositionTransform;
    platform::Ref<platform::Transform> sellPointTransform;
    platform::Ref<platform::Transform> upgradePointTransform;
    platform::Ref<platform::GameObject> nextLevelArea;
    bool alwaysShowDirectionArrow = false;

    platform::Event<> OnLevelInitialized;
    platform::Event<> OnLevelScoreRequirementMet;

    template <class V>
    static void Fields(V& v, Level& c) {
        v("scoreRequirement", c.scoreRequirement);
        v("cameraStartPosition", c.cameraStartPosition);
        v("startLevelPositionTransform", c.startLevelPositionTransform);
        v("sellPointTransform", c.sellPointTransform);
        v("upgradePointTransform", c.upgradePointTransform);
        v("nextLevelArea", c.nextLevelArea);
        v("alwaysShowDirectionArrow", c.alwaysShowDirectionArrow);
    }

    // A requirement below zero cannot be met by counting points.
    void CheckData(platform::DataIssues& issues) const;

    void StartLevel();
    bool TryWin();
    void WinDebug();
    void DestroyLevel();

    std::int32_t CurrentScore() const { return currentScore; }
    platform::Vec3 StartLevelPosition() const;
    platform::Vec3 CameraStartPosition() const { return cameraStartPosition; }

protected:
    void Start() override;

private:
    void AnnounceProgress() const;
    // The requirement is met: the level's own callbacks, its next-level area and LevelWon.
    void AnnounceWin();
    void ShowNextLevelAreaAndAnnounceWin();
    // The level controller while this is its current level (the one whose progress is saved).
    const LevelController* PlayingLevels() const;

    std::int32_t currentScore = 0;
};

}  // namespace game
