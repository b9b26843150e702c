// MoneyPopup: the pooled "+5$" label that rises from a collected cash block and fades out. Its
// user places it (SetPosition), then calls ResetPopupState, SetTextValue and Launch; at the end of
// its flight the popup deactivates itself, which hands it back to its pool.
#pragma once

#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/TextLabel.h"
#include "presentation/TransitionData.h"
#include "presentation/WorldUIObjectBase.h"

namespace game {

class MoneyPopup final : public WorldUIObjectBase {
public:
    // The flight: endValue is the offset in canvas units, over transitionDuration seconds.
    TransitionData<platform::Vec2> transitionData;
    // The fade: endValue is the text's final alpha, over transitionDuration seconds.
    TransitionData<float> fadeTransitionData;

    template <class V>
    static void Fields(V& v, MoneyPopup& c) {
        WorldUIObjectBase::Fields(v, c);
        v("transitionData", c.transitionData);
        v("fadeTransitionData", c.fadeTransitionData);
    }
    void CheckData(platform::DataIssues& issues) const;

    // The text fully opaque again.
    void ResetPopupState();
    // The text becomes "+{value}$".
    template <class T>
    void SetTextValue(const T& value) {
        if (popupText) popupText->SetFormattedText("+{0}$", value);
    }
    // Flies and fades at once; a flight still running is stopped where it is first.
    void Launch();

protected:
    void Awake() override;

private:
    platform::Ref<platform::TextLabel> popupText;  // on the same element
    platform::TweenHandle launchTween;
};

}  // namespace game
