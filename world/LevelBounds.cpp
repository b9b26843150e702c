/*
 * Checks a level's ground rectangle and works out where it lies in the world; world z is carried
 * in the y of the 2D vectors.
 */
#include "world/LevelBounds.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace game {

void LevelBounds::CheckData(platform::DataIssues& issues) const {
    if (!(size.x > 0 && size.y > 0)) issues.Error("size", "both sides must be more than 0");
}

GroundRect LevelBounds::WorldRect() const {
    const platform::Vec3 root = GetTransform().Position();
    const platform::Vec2 middle = platform::Vec2{root.x, root.z} + center;
    return {middle - size * 0.5f, middle + size * 0.5f};
}

REGISTER_COMPONENT(LevelBounds);

}  // namespace game
