// The closed list of news the event bus carries; the numbers are fixed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace D_Framework::Events {

enum class ObservedEventType : std::int32_t {
    InputCommencing = 0,
    InputStarted = 1,
    InputStopped = 2,
    LevelInitialized = 3,
    LevelProgressChanged = 4,
    LevelWon = 5,
    GameSequenceStarted = 6,
    GrabbedItemCountChanged = 7,
    UpgradeAreaToggled = 8,
    SellFinished = 9,
    FillAreaEntered = 10,
    FillAreaExited = 11,
};

inline constexpr std::size_t OBSERVED_EVENT_TYPE_COUNT = 12;

}  // namespace D_Framework::Events
