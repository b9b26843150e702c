// GameStatType: the four stats the player upgrades with gold. Each names its own table list and
// callback list in GameStatsController and its key in the preferences store.
#pragma once

#include "platform/core/Fields.h"

#include <array>
#include <cstdint>

namespace game {

enum class GameStatType : std::int32_t {
    BeamRadius = 0,  // size of the beam; the level itself gates which animals it can lift
    Speed = 1,       // multiplier of the saucer's speed
    Capacity = 2,    // cargo capacity, truncated to an integer
    GrabSpeed = 3,   // input of the animals' grab-duration and grab-step calculators
};

// The four stats in their order, the order in which every walk over them goes.
inline constexpr std::array ALL_STATS{GameStatType::BeamRadius, GameStatType::Speed, GameStatType::Capacity,
                                      GameStatType::GrabSpeed};

}  // namespace game

namespace platform {
template <>
inline constexpr auto EnumNames<game::GameStatType> = std::array{"BeamRadius", "Speed", "Capacity", "GrabSpeed"};
}  // namespace platform
