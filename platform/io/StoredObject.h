// The parsed form of one object of a scene-data file: its header, its components with their
// settings (still JSON; they are read into the components when a copy is built) and its children.
// Private to the scene-data reader; the developer panel shows live objects' headers through the
// same Fields.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct StoredComponent {
    const ComponentType* type;
    nlohmann::json settings;
    std::string path;  // JSON path of the component in its file
};

struct StoredObject {
    std::string name = "Object";
    bool active = true;
    Vec3 position{0};
    Vec3 rotation{0};  // Euler angles in degrees
    Vec3 scale{1};
    std::vector<StoredComponent> components;
    std::vector<std::shared_ptr<const StoredObject>> children;

    template <class V>
    static void Fields(V& v, StoredObject& o) {
        v("name", o.name);
        v("active", o.active);
        v("position", o.position);
        v("rotation", o.rotation);
        v("scale", o.scale);
    }
};

}  // namespace platform
