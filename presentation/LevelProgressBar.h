// LevelProgressBar: the level's score bar on the HUD, with the score against the requirement and
// two badges, the level being played and the next one, counted from 1.
#pragma once

#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/ui/TextLabel.h"
#include "presentation/ProgressBarBase.h"

#include <cstdint>

namespace game {

class LevelProgressBar final : public ProgressBarBase {
public:
    platform::Ref<platform::TextLabel> levelProgressBarText;
    platform::Ref<platform::TextLabel> leftLevelBadgeText;
    platform::Ref<platform::TextLabel> rightLevelBadgeText;

    template <class V>
    static void Fields(V& v, LevelProgressBar& c) {
        ProgressBarBase::Fields(v, c);
        v("levelProgressBarText", c.levelProgressBarText);
        v("leftLevelBadgeText", c.leftLevelBadgeText);
        v("rightLevelBadgeText", c.rightLevelBadgeText);
    }
    void CheckData(platform::DataIssues& issues) const;

    void UpdateLevelProgress(std::int32_t currentScore, std::int32_t requiredScore);
    // The raw level index: 0 shows the badges 1 and 2.
    void UpdateLevelBadges(std::int32_t currentLevelIndex);
};

}  // namespace game
