/*
 * Turns a cargo count into the look of the bar and keeps the bar near its target.
 * UpdateCapacityProgress is the entry for counts: it sets visibility, fill target, text, font and
 * sprites in one pass, so they all agree on whether the cargo is full. The following is separate
 * and begins in the GameSequenceStarted handler, which is subscribed only while the component is
 * enabled.
 */
#include "presentation/CapacityProgressBar.h"

#include "platform/core/Format.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderAssets.h"
#include "presentation/ShownByScale.h"

#include <string_view>

namespace game {

using D_Framework::Events::EventController;
using D_Framework::Events::EventPayload;
using D_Framework::Events::ObservedEventType;

void CapacityProgressBar::CheckData(platform::DataIssues& issues) const {
    ProgressBarBase::CheckData(issues);
    if (!target) issues.Error("target", "no transform to trail given");
    if (!capacityProgressBarText) issues.Error("capacityProgressBarText", "no text label given");
    const auto checkSprite = [&](std::string_view field, const std::string& sprite) {
        if (!platform::FindSprite(sprite))
            issues.Error(field, platform::UnknownNameMessage("sprite", sprite, platform::SPRITE_NAMES));
    };
    const auto checkFont = [&](std::string_view field, const std::string& font) {
        if (!platform::IsKnownFont(font))
            issues.Error(field, platform::UnknownNameMessage("font", font, platform::FONT_NAMES));
    };
    checkSprite("defaultBodySprite", defaultBodySprite);
    checkSprite("fullBodySprite", fullBodySprite);
    checkSprite("defaultFillSprite", defaultFillSprite);
    checkSprite("fullFillSprite", fullFillSprite);
    checkFont("defaultTextAsset", defaultTextAsset);
    checkFont("fullTextAsset", fullTextAsset);
}

void CapacityProgressBar::OnEnable() {
    // OnDisable passes this same handler member, so the removal names the listener that was added
    // here.
    EventController::AddListener(ObservedEventType::GameSequenceStarted, gameSequenceStartedAction);
}

void CapacityProgressBar::OnDisable() {
    EventController::RemoveListener(ObservedEventType::GameSequenceStarted, gameSequenceStartedAction);
}

void CapacityProgressBar::OnGameSequenceStarted(const EventPayload& /*payload*/) {
    // Places the bar on the target first, so the trailing does not begin with a slide in from its
    // layout position.
    if (target) SetPosition(target->Position());
    StartTrailing(followTween, target);
}

void CapacityProgressBar::UpdateCapacityProgress(std::int32_t currentProgress, std::int32_t maxProgress) {
    m_currentProgress = currentProgress;
    // The test is for exactly 0, and the steps below still run for a hidden bar, so its contents
    // are current when it shows again.
    ToggleSelf(currentProgress != 0);
    // A capacity of 0 leaves no room at all: the bar is as full as it gets.
    SetTargetProgress(maxProgress > 0 ? static_cast<float>(currentProgress) / static_cast<float>(maxProgress) : 1.0f);

    // Counts above the maximum are full too: 4 of 5 reads "4/5" with a fill of 0.8, while 5 of 5
    // and 6 of 5 read "FULL". With a maximum of 0, a count of 0 is also full, though hidden.
    const bool full = currentProgress >= maxProgress;
    if (capacityProgressBarText) {
        if (full)
            capacityProgressBarText->SetText("FULL");
        else
            capacityProgressBarText->SetFormattedText("{0}/{1}", currentProgress, maxProgress);
        capacityProgressBarText->font = full ? fullTextAsset : defaultTextAsset;
    }
    // The images are optional here, each checked by itself, so a bar without one still updates the
    // rest.
    if (outlineImage) outlineImage->sprite = full ? fullBodySprite : defaultBodySprite;
    if (fillImage) fillImage->sprite = full ? fullFillSprite : defaultFillSprite;
}

void CapacityProgressBar::ToggleSelf(bool value) { ShowByScale(GetTransform(), value); }

REGISTER_COMPONENT(CapacityProgressBar);

}  // namespace game
