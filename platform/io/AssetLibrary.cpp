/*
 * Reads a folder of JSON files into assets keyed by their file name relative to it, and collects
 * problems in a DataReport instead of stopping at the first. Load lists the files and hands each
 * to ReadFile, which creates a data asset or parses a template or scene into StoredObject trees.
 * The settings of data assets wait in a pending list until all files have been read, because they
 * may name one another. CheckTemplates is a separate step, for a caller that has a Scene, and
 * needs a library that is fully loaded.
 */
#include "platform/io/AssetLibrary.h"

#include "platform/io/JsonDocument.h"
#include "platform/io/JsonFieldReader.h"
#include "platform/io/SceneTemplate.h"
#include "platform/io/StoredObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <variant>
#include <vector>

namespace platform {

using nlohmann::json;
namespace fs = std::filesystem;

// A data asset that exists but whose settings are still unread. The target is not owned here: the
// library's map holds the asset while Load works through the list.
struct AssetLibrary::PendingAsset {
    const AssetType* type;
    DataAsset* target;
    json settings;
};

namespace {

// Declared ahead because ParseInstance and ParseObject call each other: overrides are themselves
// parsed as objects.
std::shared_ptr<const StoredObject> ParseObject(const ReadContext& context, json& value, const std::string& path,
                                                bool isOverride = false);

// The template an entry is an instance of, the header settings it gives and its overrides of the
// template's objects. An override gives header settings the same way.
void ParseInstance(const ReadContext& context, json& value, const std::string& path, bool isOverride,
                   StoredObject& object) {
    // An override skips this part, as it can't be an instance. A plain object without a template
    // returns here, so its givenHeader stays empty.
    if (!isOverride) {
        const auto file = value.find("template");
        if (file == value.end()) {
            if (value.contains("overrides"))
                context.report->Add({context.file, path + "/overrides", "only a template instance has overrides"});
            return;
        }
        // A bad template name is reported but reading goes on, so mistakes in the entry's
        // overrides show up in the same run.
        if (!file->is_string() || file->get<std::string>().empty())
            context.report->Add({context.file, path + "/template", "expected the file name of a template"});
        else
            object.templateFile = file->get<std::string>();
    }
    // This object serves just to walk the header fields: Fields calls the lambda with each key,
    // and the field itself is ignored. Recording the keys that are present keeps a setting that
    // was given apart from one left at its default, even when both have the same value.
    StoredObject names;
    auto given = [&](std::string_view key, auto&) {
        if (const auto found = value.find(key); found != value.end()) object.givenHeader[std::string(key)] = *found;
    };
    StoredObject::Fields(given, names);
    if (isOverride) return;

    const auto overrides = value.find("overrides");
    if (overrides == value.end()) return;
    if (!overrides->is_object()) {
        context.report->Add({context.file, path + "/overrides",
                             "expected an object: the changes by the path of their object below the root"});
        return;
    }
    // Each override is stored with its target path and a parsed object of its own, whose
    // givenHeader says which header settings to change.
    for (const auto& [target, change] : overrides->items())
        object.overrides.emplace_back(target,
                                      ParseObject(context, change, path + "/overrides/" + JsonPathKey(target), true));
}

// Reads one object of a template or scene, with its components and children, or an override of
// an instance's object (which cannot be an instance itself). The components' settings move out of
// the document into the stored object rather than being copied.
std::shared_ptr<const StoredObject> ParseObject(const ReadContext& context, json& value, const std::string& path,
                                                bool isOverride) {
    auto object = std::make_shared<StoredObject>();
    object->path = path;
    // The result is still an object, with nothing but its path, so callers get no null and can go
    // on with the remaining entries.
    if (!value.is_object()) {
        context.report->Add({context.file, path, "expected an object"});
        return object;
    }
    JsonFieldReader header{context, value, path};
    StoredObject::Fields(header, *object);
    // Claimed keys are the ones read outside this header reader, and they must be claimed before
    // the unknown keys are reported. An override leaves \"template\" and \"overrides\" unclaimed,
    // so they are reported there.
    header.Claim({"components", "children"});
    if (!isOverride) header.Claim({"template", "overrides"});
    header.ReportUnknownKeys();
    ParseInstance(context, value, path, isOverride, *object);

    if (const auto components = value.find("components"); components != value.end()) {
        if (!components->is_array())
            context.report->Add({context.file, path + "/components", "expected a list"});
        else
            for (std::size_t i = 0; i < components->size(); ++i) {
                json& component = (*components)[i];
                const std::string componentPath = fmt::format("{0}/components/{1}", path, i);
                // An entry that is not an object yields the end iterator, and the test below stops
                // there before the iterator is dereferenced.
                const auto type = component.is_object() ? component.find("type") : component.end();
                if (type == component.end() || !type->is_string()) {
                    context.report->Add({context.file, componentPath + "/type", "expected the component's type name"});
                    continue;
                }
                const ComponentType* registered = TypeRegistry::FindComponent(type->get<std::string>());
                if (!registered) {
                    context.report->Add({context.file, componentPath + "/type",
                                         fmt::format("unknown component type '{0}'", type->get<std::string>())});
                    continue;
                }
                // The settings are moved, so the document's entry must not be read after this. The
                // path keeps the index from the file: if entry 1 was skipped, entry 2 is still
                // .../components/2, though it is stored second.
                object->components.push_back({registered, std::move(component), componentPath});
            }
    }
    // Children recurse with their own path, for example /root/children/0/children/2, so a report
    // points at the exact place in the file.
    if (const auto children = value.find("children"); children != value.end()) {
        if (!children->is_array())
            context.report->Add({context.file, path + "/children", "expected a list"});
        else
            for (std::size_t i = 0; i < children->size(); ++i)
                object->children.push_back(
                    ParseObject(context, (*children)[i], fmt::format("{0}/children/{1}", path, i)));
    }
    return object;
}

// The .json files below the folder, by name relative to it, sorted. The walk follows no folder
// links (a link cycle cannot trap it) and reports whatever it cannot read instead of stopping.
std::vector<std::string> ListDataFiles(const fs::path& folder, DataReport& report) {
    std::vector<std::string> fileNames;
    const auto name = [&folder](const fs::path& path) { return fs::relative(path, folder).generic_string(); };
    // Folders still to visit wait in a list instead of a recursion, so deep nesting costs no call
    // stack.
    std::vector<fs::path> folders{folder};
    while (!folders.empty()) {
        const fs::path current = std::move(folders.back());
        folders.pop_back();
        std::error_code error;
        fs::directory_iterator entry(current, error), end;
        // A failed open or a failed step sets the error and ends this folder's loop. It is
        // reported once after the loop, names already found are kept, and the other folders are
        // still walked.
        for (; !error && entry != end; entry.increment(error)) {
            const fs::path& path = entry->path();
            std::error_code kind;
            // The directory test follows links, hence the extra symlink test. A linked folder
            // falls through to the checks below, where it is skipped, or reported if its name ends
            // in .json.
            if (entry->is_directory(kind) && !entry->is_symlink(kind)) {
                folders.push_back(path);
                continue;
            }
            if (path.extension() != ".json") continue;
            if (entry->is_regular_file(kind))
                fileNames.push_back(name(path));
            else
                report.Add({path.generic_string(), "",
                            kind ? fmt::format("cannot read: {0}", kind.message()) : "not a regular file"});
        }
        if (error)
            report.Add({current.generic_string(), "", fmt::format("cannot read the folder: {0}", error.message())});
    }
    // The order of directory iteration is unspecified; sorting makes the files load, and their
    // problems appear, in the same order on each run.
    std::sort(fileNames.begin(), fileNames.end());
    return fileNames;
}

}  // namespace

std::unique_ptr<AssetLibrary> AssetLibrary::Load(const std::filesystem::path& folder, DataReport& report) {
    std::unique_ptr<AssetLibrary> library{new AssetLibrary(folder)};
    std::error_code error;
    // A missing folder gives an empty library and a report entry, not a null pointer.
    if (!std::filesystem::is_directory(folder, error)) {
        report.Add({folder.string(), "", "no such data folder"});
        return library;
    }
    std::vector<PendingAsset> pending;
    for (const auto& fileName : ListDataFiles(folder, report)) library->ReadFile(fileName, report, pending);

    // Settings of data assets last: by now every file they might name exists.
    for (const PendingAsset& asset : pending) {
        const ReadContext context{library->DisplayName(asset.target->FileName()), &report, library.get()};
        JsonFieldReader reader{context, asset.settings, ""};
        // ReadFile has already used \"type\" to choose the asset type, so here it counts as known.
        reader.Claim({"type"});
        asset.type->fields(reader, *asset.target);
        reader.ReportUnknownKeys();
        DataIssues issues{report, context.file, ""};
        // The check comes after the fields are filled in, since it judges the finished asset.
        asset.type->check(*asset.target, issues);
    }
    return library;
}

void AssetLibrary::ReadFile(const std::string& fileName, DataReport& report, std::vector<PendingAsset>& pending) {
    const std::string display = DisplayName(fileName);
    std::ifstream in(folder_ / fileName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // This catches a file that did not open. An empty file sets the failure flag on the text
    // stream, not on this one, so it goes on to ParseJson.
    if (!in) {
        report.Add({display, "", "cannot read the file"});
        return;
    }
    auto parsed = ParseJson(text.str());
    if (const auto* error = std::get_if<JsonError>(&parsed)) {
        report.Add({display, error->path, error->reason});
        return;
    }
    json& document = std::get<json>(parsed);
    const ReadContext context{display, &report, this};
    std::shared_ptr<DataAsset> asset;
    // The kinds are tried in this order: a document with \"type\" is a data asset even if it also
    // has \"root\" or \"objects\".
    if (document.is_object() && document.contains("type")) {
        const auto& type = document["type"];
        const AssetType* registered = type.is_string() ? TypeRegistry::FindAsset(type.get<std::string>()) : nullptr;
        if (!registered) {
            report.Add({display, "/type", fmt::format("unknown data asset type {0}", type.dump())});
            return;
        }
        asset = registered->create();
        // The document moves into the pending entry, so the type reference above must not be used
        // afterwards. The asset itself enters the map at the end of this method, still without its
        // settings, where other assets can find it.
        pending.push_back({registered, asset.get(), std::move(document)});
    } else if (document.is_object() && document.contains("root")) {
        // Extra keys are reported, but the template is loaded all the same. A scene is treated
        // likewise below.
        if (document.size() != 1) report.Add({display, "", "a template holds only its \"root\" object"});
        // A template is stored as a list with one root, so it shares its class with scenes; the
        // last argument tells the two apart.
        asset =
            std::make_shared<SceneTemplate>(*this, std::vector{ParseObject(context, document["root"], "/root")}, false);
    } else if (document.is_object() && document.contains("objects") && document["objects"].is_array()) {
        if (document.size() != 1) report.Add({display, "", "a scene holds only its \"objects\" list"});
        std::vector<std::shared_ptr<const StoredObject>> roots;
        for (std::size_t i = 0; i < document["objects"].size(); ++i)
            roots.push_back(ParseObject(context, document["objects"][i], fmt::format("/objects/{0}", i)));
        asset = std::make_shared<SceneTemplate>(*this, std::move(roots), true);
    } else {
        report.Add({display, "", "expected a data asset (\"type\"), a template (\"root\") or a scene (\"objects\")"});
        return;
    }
    asset->SetFileName(fileName);
    assets_[fileName] = std::move(asset);
}

// Returns null for an unknown name. The name must be spelled as in the listing: relative to the
// folder, with forward slashes and the extension, such as props/tree.json.
std::shared_ptr<DataAsset> AssetLibrary::Find(std::string_view fileName) const {
    const auto found = assets_.find(fileName);
    return found == assets_.end() ? nullptr : found->second;
}

// The cast picks out templates and scenes, which share one class; data assets were already checked
// in Load.
void AssetLibrary::CheckTemplates(Scene& scene, DataReport& report) const {
    for (const auto& [fileName, asset] : assets_)
        if (const auto* stored = dynamic_cast<const SceneTemplate*>(asset.get())) stored->Check(scene, report);
}

// Joins the folder and the name for reports, with forward slashes on each platform: folder data
// and props/tree.json give data/props/tree.json.
std::string AssetLibrary::DisplayName(std::string_view fileName) const {
    return (folder_ / std::string(fileName)).generic_string();
}

}  // namespace platform
