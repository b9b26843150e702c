// What an event carries: nothing, a Vec2, a bool, one of the payload records, or a reference to a
// transform. A variant, so raising an event allocates nothing; each listener knows its kind.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <variant>

namespace D_Framework::Events {

struct GameSequenceStartedData {
    platform::Vec3 saucerStartPosition;
    platform::Vec3 cameraStartCalculatedPosition;
    // Both arguments have the same type, so a swapped pair still compiles: saucer first, camera
    // second. Declaring this constructor also leaves the record without a default one, so both
    // positions must be given.
    GameSequenceStartedData(platform::Vec3 saucerStart, platform::Vec3 cameraStart)
        : saucerStartPosition(saucerStart), cameraStartCalculatedPosition(cameraStart) {}
};

struct GrabbedItemCountChangedData {
    std::int32_t grabbedObjectCount;
    std::int32_t grabbedObjectMaxCount;
    // Stores both numbers as given; nothing here holds the count to the maximum.
    GrabbedItemCountChangedData(std::int32_t count, std::int32_t maxCount)
        : grabbedObjectCount(count), grabbedObjectMaxCount(maxCount) {}
};

struct LevelInitializedData {
    platform::Ref<platform::Transform> levelTransform;
    platform::Ref<platform::Transform> sellPointTransform;
    platform::Ref<platform::Transform> upgradePointTransform;
    bool alwaysShowDirectionArrow;
    // The three references share one type, so only their order tells level, sell point and upgrade
    // point apart.
    LevelInitializedData(platform::Ref<platform::Transform> level, platform::Ref<platform::Transform> sellPoint,
                         platform::Ref<platform::Transform> upgradePoint, bool alwaysShowArrow)
        : levelTransform(level),
          sellPointTransform(sellPoint),
          upgradePointTransform(upgradePoint),
          alwaysShowDirectionArrow(alwaysShowArrow) {}
};

struct LevelProgressChangedData {
    std::int32_t currentProgress;
    std::int32_t targetProgress;
    // Current comes before target, and neither is clamped: 12 of 10 is carried as 12 of 10.
    LevelProgressChangedData(std::int32_t current, std::int32_t target)
        : currentProgress(current), targetProgress(target) {}
};

struct SellFinishedData {
    std::int32_t soldItemCount;
    float soldItemValue;
    // The order matters, because swapped arguments convert silently in a parenthesized call:
    // (2.5f, 3) would store a count of 2 and a value of 3.
    SellFinishedData(std::int32_t count, float value) : soldItemCount(count), soldItemValue(value) {}
};

using EventPayload =
    std::variant<std::monostate, platform::Vec2, bool, GameSequenceStartedData, GrabbedItemCountChangedData,
                 LevelInitializedData, LevelProgressChangedData, SellFinishedData, platform::Ref<platform::Transform>>;

}  // namespace D_Framework::Events
