// GrabbableObjectType: the kind of a grabbable object; it selects the gold the object is worth.
#pragma once

#include "platform/core/Fields.h"

#include <array>
#include <cstdint>

namespace game {

enum class GrabbableObjectType : std::int32_t {
    Hen = 0,
    Sheep = 1,
    Cow = 2,
    Donkey = 3,
    Stickman = 4,
    Cat = 5,
    Dog = 6,
    Zebra = 7,
    Dinosaur = 8,
};

}  // namespace game

namespace platform {
template <>
inline constexpr auto EnumNames<game::GrabbableObjectType> =
    std::array{"Hen", "Sheep", "Cow", "Donkey", "Stickman", "Cat", "Dog", "Zebra", "Dinosaur"};
}  // namespace platform
