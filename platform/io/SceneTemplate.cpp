#include "platform/io/SceneTemplate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/JsonFieldReader.h"
#include "platform/io/StoredObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <map>

namespace platform {
namespace {

// The template an instance names, when that file exists and is a template.
std::shared_ptr<const SceneTemplate> FindTemplate(const AssetLibrary& library, const std::string& fileName) {
    auto found = library.Get<SceneTemplate>(fileName);
    return found && !found->IsScene() ? found : nullptr;
}

}  // namespace

// Builds stored hierarchies into a scene, no hook running, and reads the settings once every
// object exists. Each file that contributes objects (the one being built, and each template it
// reaches through instances) has a scope of its own: the paths its references and overrides
// name objects by, and where its errors go. Only the file being built reports; a template's own
// content is reported when the template itself is checked, so once.
class SceneTemplate::Builder {
public:
    Builder(Scene& scene, const SceneTemplate& file, DataReport& report)
        : scene_(scene), library_(file.library_), file_(file), report_(report) {}

    std::vector<GameObject*> BuildRoots() {
        Scope& scope = Open(file_);
        std::vector<GameObject*> roots;
        for (const auto& root : file_.roots_)
            if (GameObject* built = Build(*root, nullptr, scope)) roots.push_back(built);
        for (GameObject* root : roots) Name(scope, *root, "");
        return roots;
    }

    // Settings in the order the files give them, so an instance's changes land on its template's
    // values; then each type's own check, which sees all of them and is reported for the file that
    // set the component last.
    void ReadSettings() {
        for (const Layer& layer : layers_) {
            JsonFieldReader reader{layer.scope->context, layer.stored->settings, layer.stored->path};
            reader.Claim({"type"});
            layer.stored->type->fields(reader, *layer.component);
            reader.ReportUnknownKeys();
        }
        for (const Layer& layer : layers_) {
            if (layer.changedLater) continue;
            DataIssues issues{*layer.scope->context.report, layer.scope->context.file, layer.stored->path};
            layer.stored->type->check(*layer.component, issues);
        }
    }

private:
    struct Scope {
        std::shared_ptr<const std::string> fileName;  // where each object it builds comes from
        std::map<std::string, GameObject*> objects;   // by path from the top of the file
        ReadContext context;
    };
    // One file's settings for one component.
    struct Layer {
        Component* component;
        const StoredComponent* stored;
        const Scope* scope;
        bool changedLater = false;  // a later layer sets the same component
    };
    // A template being built in place of an instance entry of the file above it.
    struct Expansion {
        const StoredObject* entry;
        const SceneTemplate* base;
    };

    Scope& Open(const SceneTemplate& file) {
        DataReport* report = scopes_.empty() ? &report_ : &unreported_;
        Scope& scope = scopes_.emplace_back(Scope{std::make_shared<const std::string>(file.FileName()),
                                                  {},
                                                  {library_.DisplayName(file.FileName()), report, &library_}});
        scope.context.objects = &scope.objects;
        return scope;
    }

    void Fail(const Scope& scope, const std::string& path, std::string reason) {
        scope.context.report->Add({scope.context.file, path, std::move(reason)});
    }

    // The object built for the entry; null once the file has expanded to its most objects.
    GameObject* Build(const StoredObject& stored, Transform* parent, Scope& scope) {
        if (stored.IsInstance())
            if (const SceneTemplate* base = TemplateToExpand(stored, scope))
                return BuildInstance(stored, *base, parent, scope);
        if (!MayBuildAnother(stored)) return nullptr;
        // An object of its own, or an instance whose template cannot be used (that is reported):
        // then what the entry itself gives still gets built.
        GameObject& object = scene_.CreateObject(stored.name, parent);
        object.SetSourceFile(scope.fileName);
        stored.ApplyHeader(object);
        AddContent(object, stored, scope);
        return &object;
    }

    GameObject* BuildInstance(const StoredObject& entry, const SceneTemplate& base, Transform* parent, Scope& scope) {
        expanding_.push_back({&entry, &base});
        Scope& inner = Open(base);
        GameObject* built = Build(*base.roots_.front(), parent, inner);
        if (built) Name(inner, *built, "");
        expanding_.pop_back();
        if (!built) return nullptr;
        GameObject& root = *built;

        // Overrides name objects as the template builds them, before any change renames one.
        std::vector<std::pair<GameObject*, const StoredObject*>> targets{{&root, &entry}};
        for (const auto& [path, change] : entry.overrides) {
            const auto target = inner.objects.find(root.Name() + "/" + path);
            if (target == inner.objects.end())
                Fail(scope, change->path, fmt::format("no object '{0}' in {1}", path, base.FileName()));
            else
                targets.emplace_back(target->second, change.get());
        }
        for (const auto& [object, change] : targets) {
            if (!change->givenHeader.empty()) ChangeHeader(*object, *change, scope);
            AddContent(*object, *change, scope);
        }
        return &root;
    }

    // The files from the one being built down the instances being expanded.
    std::string Chain() const {
        std::string chain = file_.FileName();
        for (const Expansion& open : expanding_) chain += " -> " + open.base->FileName();
        return chain;
    }
    // Where the file being built leads into what is expanding now: the outermost open instance.
    std::string OuterPath(const StoredObject& stored) const {
        return expanding_.empty() ? stored.path : expanding_.front().entry->path + "/template";
    }

    // Whether one more object fits in the file's copy; the first that does not is reported, with
    // the chain of files that got there.
    bool MayBuildAnother(const StoredObject& stored) {
        if (builtObjects_ < MAX_BUILT_OBJECTS) {
            ++builtObjects_;
            return true;
        }
        if (!objectLimitReported_) {
            objectLimitReported_ = true;
            Fail(scopes_.front(), OuterPath(stored),
                 fmt::format("expands to more than {0} objects: {1}", MAX_BUILT_OBJECTS, Chain()));
        }
        return false;
    }

    // The template an instance entry names, or null (reported) when it is missing, no template,
    // or one that is being built already.
    const SceneTemplate* TemplateToExpand(const StoredObject& entry, const Scope& scope) {
        const auto base = FindTemplate(library_, entry.templateFile);
        if (!base) {
            Fail(scope, entry.path + "/template",
                 library_.Find(entry.templateFile)
                     ? fmt::format("'{0}' is not a template (a file with a \"root\")", entry.templateFile)
                     : fmt::format("no template file '{0}'", entry.templateFile));
            return nullptr;
        }
        const auto repeated = std::find_if(expanding_.begin(), expanding_.end(),
                                           [&](const Expansion& open) { return open.base == base.get(); });
        const bool cycle = base.get() == &file_ || repeated != expanding_.end();
        if (!cycle && expanding_.size() < MAX_INSTANCE_DEPTH) return base.get();
        const StoredObject& first = expanding_.empty() ? entry : *expanding_.front().entry;
        if (!cycle) {
            // Too deep. Every file above the chain's top is too deep as well; only the file that
            // the chain's top makes too deep reports it: the one whose last template, the one
            // refused here, expands nothing further. Once per file.
            if (!depthReported_ && !base->HasInstances()) {
                depthReported_ = true;
                Fail(scopes_.front(), first.path + "/template",
                     fmt::format("instances nest deeper than {0}: {1} -> {2}", MAX_INSTANCE_DEPTH, Chain(),
                                 base->FileName()));
            }
            return nullptr;
        }
        // A cycle. It belongs to every file on it and is reported while one of them is checked:
        // here only when it runs through the file being built, at the entry that leads into it.
        if (base.get() == &file_ && cycleReportedAt_ != &first) {
            cycleReportedAt_ = &first;
            Fail(scopes_.front(), first.path + "/template",
                 fmt::format("template cycle: {0} -> {1}", Chain(), file_.FileName()));
        }
        return nullptr;
    }

    // An instance or an override changes only the header settings it gives; reading them again
    // reports nothing new (that happened when the file was read).
    void ChangeHeader(GameObject& object, const StoredObject& change, const Scope& scope) {
        StoredObject header;
        header.TakeHeader(object);
        const ReadContext quiet{scope.context.file, &unreported_, &library_};
        JsonFieldReader reader{quiet, change.givenHeader, change.path};
        StoredObject::Fields(reader, header);
        header.ApplyHeader(object);
    }

    // Components and children of an entry. The n-th component of a type changes the n-th one of
    // that type the object has from its template; the others are added, like the children.
    void AddContent(GameObject& object, const StoredObject& stored, Scope& scope) {
        for (auto component = stored.components.begin(); component != stored.components.end(); ++component) {
            const auto sameTypeBefore =
                std::count_if(stored.components.begin(), component,
                              [&](const StoredComponent& c) { return c.type == component->type; });
            Component* existing = component->type->FindOn(object, static_cast<std::size_t>(sameTypeBefore));
            if (existing) SupersedeLayerOf(*existing);
            layers_.push_back({existing ? existing : &component->type->add(object), &*component, &scope});
        }
        for (const auto& child : stored.children)
            if (!Build(*child, &object.GetTransform(), scope)) return;
    }

    void SupersedeLayerOf(const Component& component) {
        const auto last = std::find_if(layers_.rbegin(), layers_.rend(),
                                       [&](const Layer& layer) { return layer.component == &component; });
        if (last != layers_.rend()) last->changedLater = true;
    }

    // Gives the object and its descendants their paths in the scope, as they are named now.
    static void Name(Scope& scope, GameObject& object, const std::string& parentPath) {
        std::string path;
        path.reserve(parentPath.size() + 1 + object.Name().size());
        if (!parentPath.empty()) path.append(parentPath).append("/");
        path.append(object.Name());
        // The first of equally named siblings keeps the path; the key stays for the children's.
        const std::string& kept = scope.objects.try_emplace(std::move(path), &object).first->first;
        const Transform& transform = object.GetTransform();
        for (std::size_t i = 0; i < transform.ChildCount(); ++i)
            Name(scope, transform.GetChild(i)->GetGameObject(), kept);
    }

    Scene& scene_;
    const AssetLibrary& library_;
    const SceneTemplate& file_;
    DataReport& report_;
    DataReport unreported_;     // errors of templates' own content
    std::deque<Scope> scopes_;  // the first is the file's own; a deque keeps them in place
    std::vector<Layer> layers_;
    std::vector<Expansion> expanding_;  // outermost first
    const StoredObject* cycleReportedAt_ = nullptr;
    bool depthReported_ = false;
    std::size_t builtObjects_ = 0;
    bool objectLimitReported_ = false;
};

SceneTemplate::SceneTemplate(const AssetLibrary& library, std::vector<std::shared_ptr<const StoredObject>> roots,
                             bool isScene)
    : library_(library), roots_(std::move(roots)), isScene_(isScene) {}

SceneTemplate::~SceneTemplate() = default;

std::vector<const StoredObject*> SceneTemplate::RootChain() const {
    std::vector<const StoredObject*> chain;
    std::shared_ptr<const SceneTemplate> base;  // keeps the file being looked at
    for (const SceneTemplate* file = this; file && !file->roots_.empty(); file = base.get()) {
        const StoredObject* root = file->roots_.front().get();
        if (std::find(chain.begin(), chain.end(), root) != chain.end()) break;  // a cycle, which Check reports
        chain.push_back(root);
        base = root->IsInstance() ? FindTemplate(library_, root->templateFile) : nullptr;
    }
    return chain;
}

const std::string& SceneTemplate::RootName() const {
    static const std::string none;
    const auto chain = RootChain();
    for (const StoredObject* root : chain)
        if (!root->IsInstance() || root->givenHeader.contains("name")) return root->name;
    return chain.empty() ? none : chain.back()->name;
}

bool SceneTemplate::RootHasComponent(std::string_view typeName) const {
    for (const StoredObject* root : RootChain())
        for (const StoredComponent& component : root->components)
            if (component.type->name == typeName) return true;
    return false;
}

bool SceneTemplate::HasInstances() const {
    std::vector<const StoredObject*> objects;
    for (const auto& root : roots_) objects.push_back(root.get());
    while (!objects.empty()) {
        const StoredObject& object = *objects.back();
        objects.pop_back();
        if (object.IsInstance()) return true;
        for (const auto& child : object.children) objects.push_back(child.get());
    }
    return false;
}

bool SceneTemplate::HasComponent(std::string_view typeName) const {
    // An instance brings its template's objects; each template is looked into once, which also
    // ends a cycle (Check reports it).
    std::vector<const StoredObject*> objects;
    std::vector<std::shared_ptr<const SceneTemplate>> templates;  // keeps those looked into
    for (const auto& root : roots_) objects.push_back(root.get());
    while (!objects.empty()) {
        const StoredObject& object = *objects.back();
        objects.pop_back();
        for (const StoredComponent& component : object.components)
            if (component.type->name == typeName) return true;
        for (const auto& child : object.children) objects.push_back(child.get());
        for (const auto& [path, change] : object.overrides) objects.push_back(change.get());
        if (!object.IsInstance()) continue;
        auto base = FindTemplate(library_, object.templateFile);
        if (!base || std::find(templates.begin(), templates.end(), base) != templates.end()) continue;
        for (const auto& root : base->roots_) objects.push_back(root.get());
        templates.push_back(std::move(base));
    }
    return false;
}

std::vector<GameObject*> SceneTemplate::Build(Scene& scene, DataReport& report) const {
    const Scene::Construction construction{scene};
    Builder builder{scene, *this, report};
    auto roots = builder.BuildRoots();
    builder.ReadSettings();  // after every object exists, so references may point anywhere in the file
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
