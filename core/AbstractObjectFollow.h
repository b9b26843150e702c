// AbstractObjectFollow: keeps its object at a fixed world offset from a target after every
// frame's updates (so it sees where the target ended up this frame), and optionally takes the
// target's rotation too, whole or its heading only. The offset is a world offset: it does not
// turn with the target. What the target is, the concrete kind decides.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

#include <array>
#include <cstdint>

namespace D_Framework {

enum class FollowRotationMode : std::int32_t {
    XYZ = 0,  // the whole rotation
    Y = 1,    // the heading only; pitch and roll stay the follower's own
};

}  // namespace D_Framework

namespace platform {
template <>
inline constexpr auto EnumNames<D_Framework::FollowRotationMode> = std::array{"XYZ", "Y"};
}  // namespace platform

namespace D_Framework {

class AbstractObjectFollow : public platform::Component {
public:
    bool followRotation = true;
    FollowRotationMode followRotationMode = FollowRotationMode::XYZ;
    platform::Vec3 offset{0};  // world units, added to the target's world position

    // Own and target rotation of the latest follow step, as Euler degrees each in 0..360.
    platform::Vec3 transformRotationEuler{0};
    platform::Vec3 targetRotationEuler{0};

    template <class V>
    static void Fields(V& v, AbstractObjectFollow& c) {
        v("followRotation", c.followRotation);
        v("followRotationMode", c.followRotationMode);
        v("offset", c.offset);
    }

    // The transform followed; null (none, or destroyed) stops the following.
    virtual platform::Transform* Target() const = 0;

protected:
    void LateUpdate() override;
    // Puts the object at the target's position plus the offset, leaving its rotation alone.
    void SnapToPosition(const platform::Transform& target);
};

}  // namespace D_Framework
