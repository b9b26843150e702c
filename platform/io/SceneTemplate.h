// SceneTemplate: a stored hierarchy of scene objects read from scene data, either one template
// (a "root" object: a level, a pooled object) or a whole scene (its "objects"). Copying it builds
// the objects and components with their settings and then runs their creation steps, all inside
// the call. Its objects may be instances of other templates, which are built in their place.
#pragma once

#include "platform/core/DataAsset.h"
#include "platform/core/DataReport.h"
#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What one copy of a file may expand to: templates inside templates this deep, and this many
// objects in all. The shipped files nest 3 deep and reach about 400 objects; past either limit a
// copy stops growing, and the file's check reports the chain of files that led there.
inline constexpr std::size_t MAX_INSTANCE_DEPTH = 16;
inline constexpr std::size_t MAX_BUILT_OBJECTS = 20000;

class AssetLibrary;
class GameObject;
class Scene;
class Transform;
struct StoredObject;

class SceneTemplate final : public DataAsset {
public:
    SceneTemplate(const AssetLibrary& library, std::vector<std::shared_ptr<const StoredObject>> roots, bool isScene);
    ~SceneTemplate() override;

    bool IsScene() const { return isScene_; }
    // The name of the (first) root object, as built (the root may be a template instance).
    const std::string& RootName() const;
    // Whether the (first) root, as built, carries a component of the registered type name.
    bool RootHasComponent(std::string_view typeName) const;
    // Whether any of its own objects is a template instance.
    bool HasInstances() const;
    // Whether any of its objects carries a component of the registered type name.
    bool HasComponent(std::string_view typeName) const;

    // A copy of a template's root at a world position, under the parent or at the scene root.
    GameObject& Instantiate(Scene& scene, Vec3 position, Quat rotation = IDENTITY_ROTATION,
                            Transform* parent = nullptr) const;
    // Every root of a scene file at its stored place; creation steps run once all are built.
    void LoadInto(Scene& scene) const;

    // Builds the hierarchy without running any hook, reports what its settings get wrong (types,
    // references, each type's own data check) and what its instances do (a missing template, a
    // cycle, a change to an object the template lacks), and removes it again.
    void Check(Scene& scene, DataReport& report) const;

private:
    class Builder;

    std::vector<GameObject*> Build(Scene& scene, DataReport& report) const;
    // The root entries that make up the (first) root, outermost first: the root itself and, while
    // it is a template instance, the template's root.
    std::vector<const StoredObject*> RootChain() const;

    const AssetLibrary& library_;
    std::vector<std::shared_ptr<const StoredObject>> roots_;
    bool isScene_;
};

}  // namespace platform
