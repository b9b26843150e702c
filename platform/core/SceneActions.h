// SceneActions: a callback list bound by the designer in scene data. Each entry names an object of
// the same file by its path, a type on it (a registered component type, or "GameObject" for the
// object itself), one of the operations that type registers (Operations.h) and the constant
// argument to call it with:
//
//     "action": [
//       { "target": "Canvas/Coins", "type": "UI_BurstController", "operation": "Burst", "argument": 0 },
//       { "target": "Canvas/Bar", "type": "UI_ProgressBarController", "operation": "Fill",
//         "argument": [true, 1.5, "Quadratic"] },
//       { "target": "Canvas/Sparkle", "type": "ParticleEffect", "operation": "Play" },
//       { "target": "Canvas/Hint", "type": "GameObject", "operation": "SetActive", "argument": false }
//     ]
//
// An operation with one parameter takes one value, one with several the list of their values in
// order, one without none. Reading checks all of it against the registry, so a list that loads
// calls only operations that exist with arguments of their types. A list in an instance's change
// replaces the template's list as a whole.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Operations.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// The type name scene actions use for operations of the scene object itself.
inline constexpr std::string_view OBJECT_OPERATIONS_TYPE = "GameObject";

struct SceneAction {
    Ref<Object> target;         // the component, or the object, the operation is called on
    std::string_view typeName;  // as the data named it; lives as long as the registry
    const Operation* operation = nullptr;
    std::vector<ActionValue> arguments;  // one per parameter
};

class SceneActions {
public:
    void Add(SceneAction action) { actions_.push_back(std::move(action)); }
    void Clear() { actions_.clear(); }
    bool Empty() const { return actions_.empty(); }
    const std::vector<SceneAction>& Entries() const { return actions_; }

    // Calls every entry in list order; an entry whose target was destroyed is skipped.
    void Invoke() const;

private:
    std::vector<SceneAction> actions_;
};

// Writes "Coins: UI_BurstController.Burst(0)" into the buffer, cut to fit and always terminated;
// returns its length. For people reading the scene (the developer panel); allocates nothing.
std::size_t Describe(const SceneAction& action, std::span<char> buffer);

}  // namespace platform
