// Button: raises OnClick when a press on its element is released over it, while it is
// interactable (its own flag and every canvas group above it). A button that is not interactable
// still takes the press, so the press does not fall through to what lies beneath; its click
// raises OnRefused instead (a refused tap the game may answer).
#pragma once

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class Button final : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
    Event<> OnClick;
    Event<> OnRefused;

    template <class V>
    static void Fields(V& v, Button& c) {
        v("interactable", c.interactable);
    }

    // Its own flag and the canvas groups above it.
    bool IsInteractable() const;

    void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace platform
