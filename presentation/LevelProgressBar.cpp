#include "presentation/LevelProgressBar.h"

#include "platform/core/Format.h"
#include "platform/core/TypeRegistry.h"

#include <algorithm>

namespace game {

void LevelProgressBar::CheckData(platform::DataIssues& issues) const {
    ProgressBarBase::CheckData(issues);
    if (!levelProgressBarText) issues.Error("levelProgressBarText", "no text label given");
    if (!leftLevelBadgeText) issues.Error("leftLevelBadgeText", "no text label given");
    if (!rightLevelBadgeText) issues.Error("rightLevelBadgeText", "no text label given");
}

void LevelProgressBar::UpdateLevelProgress(std::int32_t currentScore, std::int32_t requiredScore) {
    // The bar and its text stop at the requirement ("4/4"): a won level's further points are
    // still scored, but there is no more to show. A level that asks for nothing is done from the
    // start.
    const std::int32_t shown = std::min(currentScore, requiredScore);
    SetTargetProgress(requiredScore > 0 ? static_cast<float>(shown) / static_cast<float>(requiredScore) : 1.0f);
    if (levelProgressBarText) levelProgressBarText->SetFormattedText("{0}/{1}", shown, requiredScore);
}

void LevelProgressBar::UpdateLevelBadges(std::int32_t currentLevelIndex) {
    // Index 4 shows 5 on the left and 6 on the right.
    if (leftLevelBadgeText) leftLevelBadgeText->SetFormattedText("{0}", currentLevelIndex + 1);
    if (rightLevelBadgeText) rightLevelBadgeText->SetFormattedText("{0}", currentLevelIndex + 2);
}

REGISTER_COMPONENT(LevelProgressBar);

}  // namespace game
