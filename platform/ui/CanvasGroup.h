// CanvasGroup: fades and switches off a whole subtree of user-interface elements at once. The
// alpha of every group on an element and above it multiply into the element's effective alpha
// (a group with ignoreParentGroups starts the product afresh). Pointer events: an element under
// a group that does not block raycasts, or whose effective alpha is 0, takes none (a faded-out
// panel is gone for the pointer too). Buttons under a group that is not interactable do not
// click. A disabled group has no effect.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

class CanvasGroup final : public Component {
public:
    // What the groups down to some element add up to.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    template <class V>
    static void Fields(V& v, CanvasGroup& c) {
        v("alpha", c.alpha_);
        v("interactable", c.interactable);
        v("blocksRaycasts", c.blocksRaycasts);
        v("ignoreParentGroups", c.ignoreParentGroups);
    }

    float Alpha() const { return alpha_; }
    // Kept within 0..1.
    void SetAlpha(float alpha);

    // The state below `group` (null or disabled: no change) given the state above it.
    static State Combine(const State& above, const CanvasGroup* group);
    // The combined state of the groups on the object and above it.
    static State StateAt(const GameObject& object);

private:
    float alpha_ = 1;
};

}  // namespace platform
