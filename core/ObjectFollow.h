// ObjectFollow: follows the transform given in its settings (or set later with SetTarget).
#pragma once

#include "core/AbstractObjectFollow.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace D_Framework {

class ObjectFollow final : public AbstractObjectFollow {
public:
    platform::Ref<platform::Transform> target;
    bool snapToPositionOnStart = false;  // take the offset position on creation, not at the first follow step

    template <class V>
    static void Fields(V& v, ObjectFollow& c) {
        AbstractObjectFollow::Fields(v, c);
        v("target", c.target);
        v("snapToPositionOnStart", c.snapToPositionOnStart);
    }

    platform::Transform* Target() const override { return target.Get(); }
    void SetTarget(platform::Transform* value) { target = value; }

protected:
    void Awake() override;
};

}  // namespace D_Framework
