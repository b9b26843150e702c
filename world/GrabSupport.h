// What an animal and the tutorial's crate share in being grabbed: the check of their two
// calculators, the grab-speed stat turned into their charge step and lift duration, the charge's
// step of a frame, the grab bar they borrow from the pool for their life, the rotator that tumbles
// them on the way up, and the lift itself (up the beam's path while shrinking).
#pragma once

#include "core/D_Rotator.h"
#include "game/UpgradeData.h"
#include "game/ValueCalculator.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenHandle.h"
#include "presentation/GrabProgressBar.h"

#include <span>

namespace game {

// The bar fades out this fast when the beam leaves.
inline constexpr float GRAB_BAR_HIDE_SECONDS = 0.25f;

struct GrabCalculators {
    const platform::AssetRef<ValueCalculator>& duration;  // grab-speed value -> lift seconds
    const platform::AssetRef<ValueCalculator>& step;      // grab-speed value -> progress per frame

    void CheckData(platform::DataIssues& issues) const;
    // The step and duration at the grab-speed stat's value; a missing calculator leaves its own.
    void Apply(const UpgradeData& grabSpeed, float& progressStep, float& liftDuration) const;
};

// The progress after one frame: up by the step while held, down by it otherwise, within 0..1.
// Per frame, not per second: a charge takes a number of frames, whatever their length.
float NextGrabProgress(float progress, bool held, float step);

// The first rotator on the object or below it, stopped and seeded apart from its copies'.
platform::Ref<D_Framework::D_Rotator> PrepareLiftRotator(const platform::Component& item);

// A grab bar from the pool that follows `target` at `offset` and shows `progress`; null when the
// pool is missing or dry (which it has logged).
platform::Ref<GrabProgressBar> BorrowGrabBar(platform::Transform& target, platform::Vec2 offset,
                                             platform::Event<float>& progress);

// Starts the lift: the object's local position along the path (in its parent's space, from where
// it stands) and its scale down to `endScale`, together over `duration`.
platform::TweenHandle StartLift(platform::Component& item, std::span<const platform::Vec3> path, float duration,
                                platform::Vec3 endScale);

}  // namespace game
