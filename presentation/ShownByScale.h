// The game's way of hiding an element without deactivating it: its local scale goes to 0, so it
// keeps its place, its state and its listeners, and comes back at scale 1. The HUD's panels, the
// cargo bar, the tutorial hand and the saucer's arrow all show and hide this way.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace game {

inline void ShowByScale(platform::Transform& transform, bool shown) {
    transform.SetLocalScale(platform::Vec3{shown ? 1.0f : 0.0f});
}

// Shown unless hidden as above: any scale but exactly 0, so also an element part-way through a
// scale tween.
inline bool IsShownByScale(const platform::Transform& transform) {
    return transform.LocalScale() != platform::Vec3{0};
}

}  // namespace game
