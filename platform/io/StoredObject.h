// The parsed form of one object of a scene-data file: its header, its components with their
// settings (still JSON; they are read into the components when a copy is built) and its children.
// An object may instead be an instance of a template file, with changes to the template's objects.
// Private to the scene-data reader; the developer panel shows live objects' headers through the
// same Fields.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class GameObject;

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
    std::string path;  // JSON path of the object in its file

    // A template instance starts as a copy of the template's root. Its own header settings,
    // components and children change or add to the root, and each of `overrides` does the same
    // for the object at its path below the root ("Ring", "Gate/Post"). An override is an object
    // entry too, with neither a template nor overrides of its own.
    std::string templateFile;  // empty: an object of its own
    std::vector<std::pair<std::string, std::shared_ptr<const StoredObject>>> overrides;
    // The header settings the entry gives, as written: an instance or an override changes only
    // these, the template's values stay under the rest.
    nlohmann::json givenHeader;

    bool IsInstance() const { return !templateFile.empty(); }

    template <class V>
    static void Fields(V& v, StoredObject& o) {
        v("name", o.name);
        v("active", o.active);
        v("position", o.position);
        v("rotation", o.rotation);
        v("scale", o.scale);
    }

    // The header of a live object, and back: Apply writes only what differs, since a rotation
    // taken to Euler angles and back could move.
    void TakeHeader(const GameObject& object);
    void ApplyHeader(GameObject& object) const;
};

}  // namespace platform
