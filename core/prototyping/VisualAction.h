// VisualAction: one step of a designer's block of visual actions: the scene actions it calls and
// the delay before it, counted from the step before it (see VisualActionBlock).
#pragma once

#include "platform/core/SceneActions.h"

#include <string>

namespace D_Framework::VisualPrototyping {

struct VisualAction {
    std::string description;        // for the designer only
    platform::SceneActions action;  // may be empty
    float actionDelay = 0;          // seconds

    template <class V>
    static void Fields(V& v, VisualAction& c) {
        v("description", c.description);
        v("action", c.action);
        v("actionDelay", c.actionDelay);
    }

    float ActionDelay() const { return actionDelay; }
    void InvokeVisualAction() const { action.Invoke(); }
};

}  // namespace D_Framework::VisualPrototyping
