#include "platform/io/SceneTemplate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/JsonFieldReader.h"
#include "platform/io/StoredObject.h"

#include <map>

namespace platform {
namespace {

struct BuiltComponent {
    Component* component;
    const StoredComponent* stored;
};

// Creates the objects and components of one stored object and its children, no hook running.
GameObject& BuildObject(Scene& scene, const StoredObject& stored, Transform* parent, const std::string& parentPath,
                        std::map<std::string, GameObject*>& objects, std::vector<BuiltComponent>& components) {
    GameObject& object = scene.CreateObject(stored.name, parent);
    object.SetActive(stored.active);
    Transform& transform = object.GetTransform();
    transform.SetLocalPosition(stored.position);
    transform.SetLocalEulerAngles(stored.rotation);
    transform.SetLocalScale(stored.scale);

    const std::string path = parentPath.empty() ? stored.name : parentPath + "/" + stored.name;
    objects.emplace(path, &object);  // the first of equally named siblings keeps the path
    for (const StoredComponent& component : stored.components)
        components.push_back({&component.type->add(object), &component});
    for (const auto& child : stored.children) BuildObject(scene, *child, &transform, path, objects, components);
    return object;
}

}  // namespace

SceneTemplate::SceneTemplate(const AssetLibrary& library, std::vector<std::shared_ptr<const StoredObject>> roots,
                             bool isScene)
    : library_(library), roots_(std::move(roots)), isScene_(isScene) {}

SceneTemplate::~SceneTemplate() = default;

const std::string& SceneTemplate::RootName() const {
    static const std::string none;
    return roots_.empty() ? none : roots_.front()->name;
}

bool SceneTemplate::RootHasComponent(std::string_view typeName) const {
    if (roots_.empty()) return false;
    for (const StoredComponent& component : roots_.front()->components)
        if (component.type->name == typeName) return true;
    return false;
}

std::vector<GameObject*> SceneTemplate::Build(Scene& scene, DataReport& report) const {
    const Scene::Construction construction{scene};
    std::map<std::string, GameObject*> objects;
    std::vector<BuiltComponent> components;
    std::vector<GameObject*> roots;
    for (const auto& root : roots_) roots.push_back(&BuildObject(scene, *root, nullptr, "", objects, components));

    // Settings after every object exists, so references may point anywhere in the file.
    const ReadContext context{library_.DisplayName(FileName()), &report, &library_, &objects};
    for (const BuiltComponent& built : components) {
        JsonFieldReader reader{context, built.stored->settings, built.stored->path};
        reader.Claim({"type"});
        built.stored->type->fields(reader, *built.component);
        reader.ReportUnknownKeys();
    }
    for (const BuiltComponent& built : components) {
        DataIssues issues{report, context.file, built.stored->path};
        built.stored->type->check(*built.component, issues);
    }
    return roots;
}

GameObject& SceneTemplate::Instantiate(Scene& scene, Vec3 position, Quat rotation, Transform* parent) const {
    DataReport report;
    GameObject* root;
    {
        const Scene::Construction construction{scene};
        const auto built = Build(scene, report);
        root = built.empty() ? &scene.CreateObject(RootName()) : built.front();
        for (std::size_t i = 1; i < built.size(); ++i) scene.Destroy(*built[i]);  // a scene copied as a template
        Transform& transform = root->GetTransform();
        if (parent) transform.SetParent(parent, false);
        transform.SetPosition(position);
        transform.SetRotation(rotation);
    }
    // Checked data never gets here with errors; a run on unchecked data still says what is wrong.
    for (const DataError& error : report.Errors()) Log::Error("{0}", error.ToString());
    scene.Wake(*root);
    return *root;
}

void SceneTemplate::LoadInto(Scene& scene) const {
    DataReport report;
    const auto roots = Build(scene, report);
    for (const DataError& error : report.Errors()) Log::Error("{0}", error.ToString());
    for (GameObject* root : roots) scene.Wake(*root);
}

void SceneTemplate::Check(Scene& scene, DataReport& report) const {
    for (GameObject* root : Build(scene, report)) scene.Destroy(*root);
    scene.FlushDestroyed();
}

}  // namespace platform
