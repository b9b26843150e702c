// Ease: the curves that shape a tween's progress over its time. EvaluateEase maps the share of
// the time that has passed (0..1) to the share of the way the value has gone; every curve starts
// exactly at 0 and ends exactly at 1, so a tween's first and last values are its start and end.
#pragma once

#include <cstdint>

namespace platform {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,   // pulls back a little before setting off
    OutBack,  // overshoots a little and settles
    InOutBack,
};

// The ease of every tween that is not given one: quadratic ease-out. Sequences are the exception:
// they run linearly unless given an ease, so that their tweens keep the timing they were given.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// The eased progress for the time progress t; t is clamped to 0..1.
float EvaluateEase(Ease ease, float t);

}  // namespace platform
