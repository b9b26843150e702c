// CapacityProgressBar: the cargo bar of the HUD. It trails the saucer across the canvas, shows
// the cargo count against the capacity ("2/5") or "FULL" with sprites and a font of their own,
// and vanishes, text and all, while the cargo is empty. The trailing starts with the game.
#pragma once

#include "core/events/EventController.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/TextLabel.h"
#include "presentation/ProgressBarBase.h"

#include <cstdint>
#include <string>

namespace game {

class CapacityProgressBar final : public ProgressBarBase {
public:
    platform::Ref<platform::Transform> target;  // what the bar trails: the saucer
    platform::Ref<platform::TextLabel> capacityProgressBarText;
    // Sprites and fonts by name (see platform/render/RenderAssets.h): below capacity, and full.
    std::string defaultBodySprite;
    std::string fullBodySprite;
    std::string defaultFillSprite;
    std::string fullFillSprite;
    std::string defaultTextAsset;
    std::string fullTextAsset;

    template <class V>
    static void Fields(V& v, CapacityProgressBar& c) {
        ProgressBarBase::Fields(v, c);
        v("target", c.target);
        v("capacityProgressBarText", c.capacityProgressBarText);
        v("defaultBodySprite", c.defaultBodySprite);
        v("fullBodySprite", c.fullBodySprite);
        v("defaultFillSprite", c.defaultFillSprite);
        v("fullFillSprite", c.fullFillSprite);
        v("defaultTextAsset", c.defaultTextAsset);
        v("fullTextAsset", c.fullTextAsset);
    }
    void CheckData(platform::DataIssues& issues) const;

    // Shows the cargo: hidden at 0, the count against the maximum below it, "FULL" from it on.
    void UpdateCapacityProgress(std::int32_t currentProgress, std::int32_t maxProgress);
    std::int32_t CurrentProgress() const { return m_currentProgress; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameSequenceStarted(const D_Framework::Events::EventPayload& payload);
    // Scales the bar's own element, so the text goes with it.
    void ToggleSelf(bool value);

    platform::TweenHandle followTween;
    std::int32_t m_currentProgress = 0;
    D_Framework::Events::D_EventHandler gameSequenceStartedAction{this, &CapacityProgressBar::OnGameSequenceStarted};
};

}  // namespace game
