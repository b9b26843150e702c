// Objects of scene data that are instances of template files: what an instance changes and adds,
// instances inside templates, and what is wrong with one, each reported at its file and place.
#include "support/EngineTest.h"
#include "support/TestFolder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::GameObject;
using platform::Vec3;

namespace instance_probe {

// An element of Part's list. The fence's second item gives no tag, so the default "none" is what a
// reader of that item finds.
struct Item {
    float weight = 0;
    std::string tag = "none";
    template <class V>
    static void Fields(V& v, Item& i) {
        // The visited names are the keys of the JSON text, so renaming one here breaks the scene
        // texts below.
        v("weight", i.weight);
        v("tag", i.tag);
    }
};

// One component with a number, a text, a reference and a list of structs, so that changing,
// keeping and rejecting can be tried on different kinds of field. The defaults differ from what
// the fence gives: a label that reads "plain" instead of "fence" shows that the template's value
// was lost.
class Part final : public platform::Component {
public:
    std::int32_t count = 0;
    std::string label = "plain";
    // Written in the data as a path that starts with the name of the file's root, such as
    // "Fence/Post"; after a copy it must point at an object of that same copy.
    platform::Ref<GameObject> target;
    std::vector<Item> items;

    template <class V>
    static void Fields(V& v, Part& c) {
        v("count", c.count);
        v("label", c.label);
        v("target", c.target);
        v("items", c.items);
    }
    // The name passed to Error becomes the last step of the reported place: a count of -1 in the
    // root's first component is reported at /root/components/0/count. Zero passes, which the
    // ChildFields case relies on.
    void CheckData(platform::DataIssues& issues) const {
        if (count < 0) issues.Error("count", "must not be negative");
    }
};
// The data names the type as plain "Part", without the namespace.
REGISTER_COMPONENT(Part);

// A type the fence does not have, so an instance that lists it has nothing to change and must gain
// a component.
class Marker final : public platform::Component {};
REGISTER_COMPONENT(Marker);

// Gives the NotATemplate case a file of a known type that loads well and still has no "root", so
// the one complaint about it comes from the entry that uses it as a template.
class Board final : public platform::DataAsset {};
REGISTER_ASSET(Board);

}  // namespace instance_probe

namespace {

using instance_probe::Part;

// A fence with a post and a cap on it; the fence points at its post, the cap at the fence.
constexpr const char* FENCE = R"({ "root": {
  "name": "Fence", "rotation": [0, 90, 0], "scale": [2, 2, 2],
  "components": [ { "type": "Part", "count": 1, "label": "fence", "target": "Fence/Post",
                    "items": [ { "weight": 1, "tag": "wood" }, { "weight": 2 } ] } ],
  "children": [
    { "name": "Post", "position": [0, 1, 0], "components": [ { "type": "Part", "count": 2 } ],
      "children": [ { "name": "Cap", "components": [ { "type": "Part", "count": 3, "target": "Fence" } ] } ] } ] } })";

// A pen: two fences, the second changed, and a gate that is a fence itself.
constexpr const char* PEN = R"({ "root": {
  "name": "Pen", "components": [ { "type": "Part", "target": "Pen/East/Post/Cap" } ],
  "children": [
    { "name": "West", "template": "templates/fence.json", "position": [-5, 0, 0] },
    { "name": "East", "template": "templates/fence.json", "position": [5, 0, 0],
      "components": [ { "type": "Part", "label": "east" } ],
      "overrides": { "Post/Cap": { "active": false } } },
    { "name": "Gate", "template": "templates/fence.json", "overrides": { "Post": { "name": "Latch" } } } ] } })";

// A test writes its files, calls Load, which reads them and collects the errors, and then calls
// Copy to build objects in the engine's scene. Copy needs a Load before it, because the library is
// null until then.
class TemplateInstanceTest : public EngineTest {
protected:
    // The body of this destructor runs before the members go, so the engine shuts down while the
    // library and the folder still exist. Left to the base class, the shutdown would come after
    // both were destroyed.
    ~TemplateInstanceTest() override { ShutDown(); }

    // The stream is a temporary, so the file is flushed and closed at the end of the statement and
    // a Load right after it reads the whole text. Writing the same name again replaces the file.
    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((folder / file).parent_path());
        std::ofstream(folder / file) << text;
    }
    // Loads the folder and checks its templates; returns the report's lines.
    std::string Load() {
        // One report goes through both steps, so the text holds the errors of reading as well as
        // those of the template check, in that order. An empty text means that neither step found
        // an error.
        platform::DataReport report;
        library = platform::AssetLibrary::Load(folder, report);
        library->CheckTemplates(scene(), report);
        return report.ToString();
    }
    GameObject& Copy(const std::string& file) {
        return library->Get<platform::SceneTemplate>(file)->Instantiate(scene(), {0, 0, 0});
    }
    // The start of a report line about a file. The generic form has forward slashes on every
    // platform, as the expected texts do.
    std::string At(const std::string& file) const { return (folder / file).generic_string() + ": "; }

    TestFolder folder;
    std::unique_ptr<platform::AssetLibrary> library;
};

// The object at a path below the root ("Post/Cap"), or null.
GameObject* Below(const GameObject& root, const std::string& path) {
    // Goes down one name at a time. For "Post/Cap" the first round takes "Post" (from 0, end 4),
    // the second "Cap" (from 5, end 8), and from = 9 is past the size of 8, which ends the loop.
    const GameObject* object = &root;
    std::size_t from = 0;
    while (object && from <= path.size()) {
        // Without a further slash find returns npos, and the minimum turns that into the end of
        // the path, so the last name needs no case of its own.
        const std::size_t end = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, end - from);
        const platform::Transform& transform = object->GetTransform();
        const GameObject* next = nullptr;
        // Stops at the first child with the name, so of two siblings with equal names the earlier
        // one is found. If none matches, next stays null and the outer loop ends with null.
        for (std::size_t i = 0; i < transform.ChildCount() && !next; ++i)
            if (transform.GetChild(i)->GetGameObject().Name() == name) next = &transform.GetChild(i)->GetGameObject();
        object = next;
        from = end + 1;
    }
    // The walk works on const objects so that checks holding a const root can use it; the cast
    // lets the result be compared with a reference's target and bound to a plain GameObject&.
    return const_cast<GameObject*>(object);
}
// Keeps the order of the object's components, which the checks on changed and added Parts depend
// on. The pointers are borrowed from the object.
std::vector<const Part*> PartsOf(const GameObject& object) {
    std::vector<const Part*> parts;
    for (const auto& component : object.Components())
        if (const auto* part = dynamic_cast<const Part*>(component.get())) parts.push_back(part);
    return parts;
}
// An empty path means the root itself. Below cannot express that: it would look for a child whose
// name is empty.
const Part& PartOf(const GameObject& root, const std::string& path) {
    const GameObject* object = path.empty() ? &root : Below(root, path);
    EXPECT_NE(object, nullptr) << path;
    return *object->GetComponent<Part>();
}

TEST_F(TemplateInstanceTest, AnInstanceIsACopyOfItsTemplateWithWhatItChanges) {
    Write("templates/fence.json", FENCE);
    Write("pen.json", PEN);
    // An assertion, since the checks below say nothing useful about a copy made from data with
    // errors.
    ASSERT_EQ(Load(), "");
    GameObject& pen = Copy("pen.json");

    GameObject& west = *Below(pen, "West");
    EXPECT_EQ(west.GetTransform().LocalPosition(), Vec3(-5, 0, 0)) << "the instance's own header";
    EXPECT_EQ(west.GetTransform().LocalScale(), Vec3(2, 2, 2)) << "the template's, where the instance says nothing";
    // The instance gives no rotation either, so the template's 90 degrees hold; the tolerance
    // allows for rounding when angles are read back.
    EXPECT_NEAR(west.GetTransform().LocalEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(PartOf(west, "").count, 1);
    EXPECT_EQ(PartOf(west, "Post/Cap").count, 3);
    EXPECT_EQ(PartOf(west, "").target.Get(), Below(west, "Post")) << "a template's references find its own copy";
    // The cap's target is written "Fence", yet the copy's root is called West here: the path is
    // looked up by the names in the template's file, not by those of the instance.
    EXPECT_EQ(PartOf(west, "Post/Cap").target.Get(), &west);

    GameObject& east = *Below(pen, "East");
    EXPECT_EQ(PartsOf(east).size(), 1u) << "a component of the template's type changes it, adds none";
    EXPECT_EQ(PartOf(east, "").label, "east");
    EXPECT_EQ(PartOf(east, "").count, 1) << "fields the change leaves out keep the template's values";
    EXPECT_EQ(PartOf(east, "").target.Get(), Below(east, "Post"));
    EXPECT_FALSE(Below(east, "Post/Cap")->ActiveSelf());
    EXPECT_TRUE(Below(west, "Post/Cap")->ActiveSelf()) << "one instance's change leaves the others alone";
    EXPECT_EQ(PartOf(pen, "").target.Get(), Below(pen, "East/Post/Cap")) << "the file's paths reach into instances";

    GameObject& gate = *Below(pen, "Gate");
    // The override renamed Post to Latch, so the old name must be gone from the copy.
    EXPECT_EQ(Below(gate, "Post"), nullptr);
    ASSERT_NE(Below(gate, "Latch"), nullptr);
    EXPECT_EQ(PartOf(gate, "").target.Get(), Below(gate, "Latch")) << "the template's paths survive a rename";

    // An object's source is the file that describes the object itself. The gate is listed in
    // pen.json but is the root of fence.json, so the fence's file is its source.
    EXPECT_EQ(pen.SourceFile(), "pen.json");
    EXPECT_EQ(gate.SourceFile(), "templates/fence.json");
    EXPECT_EQ(Below(gate, "Latch/Cap")->SourceFile(), "templates/fence.json");
}

// A single instance entry and what must hold for the fence built from it. The entry is pasted into
// the children of a small pen, so paths in it that refer to the instancing file start with "Pen".
struct ChangeCase {
    const char* name;
    const char* entry;  // the pen's only child
    std::function<void(const GameObject& fence)> check;
};
// GoogleTest finds this by argument lookup and prints the case's name when a test fails, instead
// of the raw bytes of the struct.
void PrintTo(const ChangeCase& change, std::ostream* out) { *out << change.name; }

class InstanceChangeTest : public TemplateInstanceTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(InstanceChangeTest, ChangesOnlyWhatItGives) {
    Write("templates/fence.json", FENCE);
    // The first literal is made a std::string because two character pointers cannot be added; the
    // last one closes the list, the root and the file.
    Write("pen.json", std::string(R"({ "root": { "name": "Pen", "children": [ )") + GetParam().entry + " ] } }");
    ASSERT_EQ(Load(), "");
    const GameObject& pen = Copy("pen.json");
    // Must hold before GetChild(0) is used. The child is taken by index, not by name, because the
    // Header case renames it.
    ASSERT_EQ(pen.GetTransform().ChildCount(), 1u);
    GetParam().check(pen.GetTransform().GetChild(0)->GetGameObject());
}

const ChangeCase changeCases[] = {
    {"Header", R"({ "template": "templates/fence.json", "name": "Long", "active": false, "scale": [3, 1, 1] })",
     [](const GameObject& fence) {
         EXPECT_EQ(fence.Name(), "Long");
         EXPECT_FALSE(fence.ActiveSelf());
         EXPECT_EQ(fence.GetTransform().LocalScale(), Vec3(3, 1, 1));
         // Rotation is absent from the entry: changing the scale must not reset the rest of the
         // transform.
         EXPECT_NEAR(fence.GetTransform().LocalEulerAngles().y, 90, 1e-3);
     }},
    {"ComponentField", R"({ "template": "templates/fence.json", "components": [ { "type": "Part", "count": 9 } ] })",
     [](const GameObject& fence) {
         EXPECT_EQ(PartOf(fence, "").count, 9);
         EXPECT_EQ(PartOf(fence, "").label, "fence");
     }},
    {"ListElementField",
     R"({ "template": "templates/fence.json", "components": [ { "type": "Part", "items": [ { "weight": 5 }, {} ] } ] })",
     [](const GameObject& fence) {
         const auto& items = PartOf(fence, "").items;
         // List elements are matched by position: the first entry changes weight 1 to 5, the empty
         // second one leaves weight 2 as it was, and neither is appended to the list.
         ASSERT_EQ(items.size(), 2u);
         EXPECT_EQ(items[0].weight, 5);
         EXPECT_EQ(items[0].tag, "wood") << "an element keeps what its change leaves out";
         EXPECT_EQ(items[1].weight, 2);
     }},
    {"ChildFields",
     R"({ "template": "templates/fence.json", "overrides": {
            "Post": { "position": [0, 4, 0], "components": [ { "type": "Part", "label": "tall" } ] },
            "Post/Cap": { "components": [ { "type": "Part", "count": 0 } ] } } })",
     [](const GameObject& fence) {
         EXPECT_EQ(Below(fence, "Post")->GetTransform().LocalPosition(), Vec3(0, 4, 0));
         EXPECT_EQ(PartOf(fence, "Post").label, "tall");
         EXPECT_EQ(PartOf(fence, "Post").count, 2);
         // Zero is also the field's default, so a merge that took a default for "not given" would
         // leave the template's 3 here.
         EXPECT_EQ(PartOf(fence, "Post/Cap").count, 0);
         EXPECT_EQ(PartOf(fence, "Post/Cap").target.Get(), &fence);
     }},
    {"AddedChildAndComponents",
     R"({ "template": "templates/fence.json", "name": "Fence",
          "components": [ { "type": "Marker" }, { "type": "Part" }, { "type": "Part", "label": "second", "target": "Pen/Fence/Post" } ],
          "children": [ { "name": "Sign", "components": [ { "type": "Part", "target": "Pen/Fence/Sign" } ] } ],
          "overrides": { "Post": { "children": [ { "name": "Bird" } ] } } })",
     [](const GameObject& fence) {
         // No Marker exists in the template, so the entry adds one.
         ASSERT_NE(fence.GetComponent<instance_probe::Marker>(), nullptr);
         const auto parts = PartsOf(fence);
         // Components pair up by type and order. The bare first Part meets the fence's own and
         // changes nothing; it has to be there so that the next one counts as a second Part and
         // not as a change to the first.
         ASSERT_EQ(parts.size(), 2u) << "the first Part changes the template's, the second is added";
         EXPECT_EQ(parts[0]->label, "fence");
         EXPECT_EQ(parts[1]->label, "second");
         EXPECT_EQ(parts[1]->target.Get(), Below(fence, "Post")) << "the instancing file's paths";
         const GameObject* sign = Below(fence, "Sign");
         ASSERT_NE(sign, nullptr);
         EXPECT_EQ(PartOf(fence, "Sign").target.Get(), sign);
         // An added child belongs to the file that adds it, unlike the objects copied from the
         // template around it.
         EXPECT_EQ(sign->SourceFile(), "pen.json");
         ASSERT_NE(Below(fence, "Post/Bird"), nullptr);
         EXPECT_EQ(fence.GetTransform().GetChild(1)->GetGameObject().Name(), "Sign") << "after the template's";
     }},
};

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, InstanceChangeTest, testing::ValuesIn(changeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Three files deep: the farm's root is a pen and the pen's children are fences. The inner file's
// changes apply first, and the outer file addresses the result, which is why the farm writes
// "Gate/Latch" although the fence calls that object Post.
TEST_F(TemplateInstanceTest, InstancesNestAndEachFileChangesWhatItSees) {
    Write("templates/fence.json", FENCE);
    Write("templates/pen.json", PEN);
    // A farm whose root is a pen; it reaches into the pen's gate, itself a fence.
    Write("levels/farm.json", R"({ "root": { "template": "templates/pen.json", "name": "Farm",
        "components": [ { "type": "Part", "target": "Farm/Gate/Latch", "count": 4 } ],
        "overrides": { "Gate/Latch/Cap": { "name": "Knob", "components": [ { "type": "Part", "label": "brass" } ] },
                       "East": { "components": [ { "type": "Part", "count": 6 } ] } } } })");
    ASSERT_EQ(Load(), "");
    const auto farmTemplate = library->Get<platform::SceneTemplate>("levels/farm.json");
    EXPECT_EQ(farmTemplate->RootName(), "Farm");
    EXPECT_TRUE(farmTemplate->RootHasComponent("Part")) << "the template's root component counts";
    EXPECT_EQ(library->Get<platform::SceneTemplate>("templates/pen.json")->RootName(), "Pen");

    GameObject& farm = Copy("levels/farm.json");
    EXPECT_EQ(farm.Name(), "Farm");
    EXPECT_EQ(PartOf(farm, "").count, 4);
    EXPECT_EQ(PartOf(farm, "").target.Get(), Below(farm, "Gate/Latch"));
    // The override finds the object as Cap and renames it to Knob, so the copy has to be searched
    // by the new name. Its count of 3 still comes from the fence, two files down.
    EXPECT_EQ(PartOf(farm, "Gate/Latch/Knob").label, "brass");
    EXPECT_EQ(PartOf(farm, "Gate/Latch/Knob").count, 3);
    EXPECT_EQ(PartOf(farm, "East").count, 6);
    EXPECT_EQ(PartOf(farm, "East").label, "east") << "the pen's change to its fence stays under the farm's";
    EXPECT_FALSE(Below(farm, "East/Post/Cap")->ActiveSelf());
    // The farm's root is described in pen.json; naming it "Farm" and changing its component does
    // not make farm.json its source.
    EXPECT_EQ(farm.SourceFile(), "templates/pen.json");
    EXPECT_EQ(Below(farm, "Gate")->SourceFile(), "templates/fence.json");
}

// The pen uses the faulty fence twice, yet three lines are expected and none names pen.json. Their
// order is part of the check: the reference that finds nothing, then the unknown key, then the
// complaint of Part's CheckData.
TEST_F(TemplateInstanceTest, ErrorsInATemplateAreReportedOnceWithItsOwnFile) {
    Write("templates/fence.json", R"({ "root": { "name": "Fence",
        "components": [ { "type": "Part", "count": -1, "colour": "red", "target": "Fence/Nowhere" } ] } })");
    Write("pen.json", R"({ "root": { "name": "Pen", "children": [
        { "template": "templates/fence.json" }, { "template": "templates/fence.json" } ] } })");
    const std::string report = Load();
    const std::string fence = At("templates/fence.json");
    EXPECT_EQ(report, fence + "/root/components/0/target: no object 'Fence/Nowhere' in this file\n" + fence +
                          "/root/components/0/colour: no such setting\n" + fence +
                          "/root/components/0/count: must not be negative\n");
}

struct BrokenCase {
    const char* name;
    std::map<std::string, std::string> files;  // besides the fence
    // Without the folder in front. The order counts, because the lines are joined into one text
    // and compared with the whole report.
    std::vector<std::string> expected;         // the whole report, a line each
};
void PrintTo(const BrokenCase& broken, std::ostream* out) { *out << broken.name; }

class BrokenInstanceTest : public TemplateInstanceTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenInstanceTest, IsReportedWithFilePathAndReasonAndNothingElse) {
    Write("templates/fence.json", FENCE);
    for (const auto& [file, text] : GetParam().files) Write(file, text);
    std::string expected;
    // Joining with the folder as a path puts it in front of the file name that starts the line. A
    // line must therefore not begin with a slash, which would make it an absolute path and drop
    // the folder.
    for (const std::string& line : GetParam().expected) expected += (folder / line).generic_string() + "\n";
    EXPECT_EQ(Load(), expected);
    // The check is handed the scene, so objects left there after a failed template would show
    // here.
    EXPECT_EQ(scene().Objects().size(), 0u) << "checking leaves nothing behind";
}

// Places are JSON pointers, where a slash inside a key is written "~1": the override key
// "Post/Cap" appears as Post~1Cap, while slashes between steps stay. A cycle is reported at the
// entries that close it, seen from their own file: a.json holds b.json once and gets one line,
// b.json holds a.json twice and gets two, and pen.json, which merely uses a.json, gets none.
const BrokenCase brokenCases[] = {
    {"MissingTemplate",
     {{"pen.json", R"({ "root": { "name": "Pen", "children": [ { "template": "templates/gate.json" } ] } })"}},
     {"pen.json: /root/children/0/template: no template file 'templates/gate.json'"}},
    {"NotATemplate",
     {{"main.json", R"({ "objects": [ { "template": "main.json" }, { "template": "tables/speed.json" } ] })"},
      {"tables/speed.json", R"({ "type": "Board" })"}},
     {"main.json: /objects/0/template: 'main.json' is not a template (a file with a \"root\")",
      "main.json: /objects/1/template: 'tables/speed.json' is not a template (a file with a \"root\")"}},
    {"TemplateThatIsNoText",
     {{"pen.json", R"({ "root": { "name": "Pen", "children": [ { "template": 3 } ] } })"}},
     {"pen.json: /root/children/0/template: expected the file name of a template"}},
    {"CycleOfTwo",
     {{"templates/a.json", R"({ "root": { "name": "A", "children": [ { "template": "templates/b.json" } ] } })"},
      {"templates/b.json",
       R"({ "root": { "name": "B", "children": [ { "name": "Hub", "children": [
            { "template": "templates/a.json" }, { "template": "templates/a.json" } ] } ] } })"},
      {"pen.json", R"({ "root": { "template": "templates/a.json" } })"}},
     {"templates/a.json: /root/children/0/template: template cycle: templates/a.json -> templates/b.json -> "
      "templates/a.json",
      "templates/b.json: /root/children/0/children/0/template: template cycle: templates/b.json -> templates/a.json "
      "-> templates/b.json",
      "templates/b.json: /root/children/0/children/1/template: template cycle: templates/b.json -> templates/a.json "
      "-> templates/b.json"}},
    {"ItselfAsRoot",
     {{"templates/loop.json", R"({ "root": { "template": "templates/loop.json", "name": "Loop" } })"}},
     {"templates/loop.json: /root/template: template cycle: templates/loop.json -> templates/loop.json"}},
    {"OverrideOfAMissingObject",
     {{"pen.json", R"({ "root": { "name": "Pen", "children": [ { "template": "templates/fence.json",
          "overrides": { "Post/Lid": { "active": false }, "Cap": {} } } ] } })"}},
     {"pen.json: /root/children/0/overrides/Cap: no object 'Cap' in templates/fence.json",
      "pen.json: /root/children/0/overrides/Post~1Lid: no object 'Post/Lid' in templates/fence.json"}},
    {"OverrideOfAMissingField",
     {{"pen.json", R"({ "root": { "name": "Pen", "children": [ { "template": "templates/fence.json",
          "components": [ { "type": "Part", "colour": "red" } ],
          "overrides": { "Post": { "components": [ { "type": "Part", "count": "two" } ], "size": 2 } } } ] } })"}},
     {"pen.json: /root/children/0/overrides/Post/size: no such setting",
      "pen.json: /root/children/0/components/0/colour: no such setting",
      "pen.json: /root/children/0/overrides/Post/components/0/count: expected an integer"}},
    {"OverrideThatBreaksATypesCheck",
     {{"pen.json", R"({ "root": { "name": "Pen", "children": [ { "template": "templates/fence.json",
          "overrides": { "Post/Cap": { "components": [ { "type": "Part", "count": -3 } ] } } } ] } })"}},
     {"pen.json: /root/children/0/overrides/Post~1Cap/components/0/count: must not be negative"}},
    {"ReferenceToATemplatesObjectByItsOwnPath",
     {{"pen.json", R"({ "root": { "name": "Pen", "children": [ { "template": "templates/fence.json",
          "components": [ { "type": "Part", "target": "Fence/Post" } ] } ] } })"}},
     {"pen.json: /root/children/0/components/0/target: no object 'Fence/Post' in this file"}},
    {"OverridesOutsideAnInstanceAndInstancesInAnOverride",
     {{"pen.json", R"({ "root": { "name": "Pen", "overrides": {}, "children": [ { "template": "templates/fence.json",
          "overrides": { "Post": { "template": "templates/fence.json", "overrides": {} } } } ] } })"}},
     {"pen.json: /root/overrides: only a template instance has overrides",
      "pen.json: /root/children/0/overrides/Post/overrides: no such setting",
      "pen.json: /root/children/0/overrides/Post/template: no such setting"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, BrokenInstanceTest, testing::ValuesIn(brokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Templates that expand without end: a long chain, each holding the next, and a fan-out, each
// holding ten of the next. A copy stops at the limits, and the error names the chain of files.
TEST_F(TemplateInstanceTest, ACopyStopsAtTheLimitsAndTheErrorNamesTheChainOfFiles) {
    // Pads the number to two digits: 'c' and 7 give templates/c07.json.
    const auto name = [](char kind, std::size_t i) { return fmt::format("templates/{0}{1:02}.json", kind, i); };
    // Doubled braces are literal ones in a format string. A count of 0 gives an empty list of
    // children, so the name passed for inner goes unused; that is how the last file of either
    // series ends it.
    const auto holding = [](std::size_t count, const std::string& inner) {
        std::vector<std::string> children(count, fmt::format(R"({{ "template": "{0}" }})", inner));
        return fmt::format(R"({{ "root": {{ "name": "Box", "children": [ {0} ] }} }})", fmt::join(children, ", "));
    };
    // Longer than the limit by more than one step, so that several files at the top expand too
    // deep and the test can tell that just one of them reports it.
    const std::size_t chain = platform::MAX_INSTANCE_DEPTH + 24;
    for (std::size_t i = 0; i < chain; ++i) Write(name('c', i), holding(i + 1 < chain ? 1 : 0, name('c', i + 1)));
    // From f01 down it is 11,111 objects. With the root, one copy makes 11,112 and two make
    // 22,223, so the object limit has to lie between these for the error to fall on the second
    // child, as expected below.
    constexpr std::size_t FAN_OUT = 6;  // 111,111 objects at the top
    for (std::size_t i = 0; i < FAN_OUT; ++i) Write(name('f', i), holding(i + 1 < FAN_OUT ? 10 : 0, name('f', i + 1)));

    const std::string report = Load();
    std::vector<std::string> lines;
    // Lines end with a newline, so the last one is collected too, and the loop ends when no
    // newline is left.
    for (std::size_t from = 0, end; (end = report.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(report.substr(from, end - from));
    // One line for the chain and one for the fan-out. The files below f00 stay within the object
    // limit and add none.
    ASSERT_EQ(lines.size(), 2u) << report;

    // Only the file one step too deep reports; the files above it pass the limit inside it.
    const std::size_t top = chain - platform::MAX_INSTANCE_DEPTH - 2;
    // The limit cancels out of top, which is 22. From c22 to the end there are MAX_INSTANCE_DEPTH
    // + 2 files, so one step more than allowed; c23 just fits, and c00 to c21 stay silent because
    // the fault lies inside c22.
    std::vector<std::string> files;
    for (std::size_t i = top; i < chain; ++i) files.push_back(name('c', i));
    EXPECT_EQ(lines[0], At(name('c', top)) + fmt::format("/root/children/0/template: instances nest deeper than {0}: {1}",
                                                         platform::MAX_INSTANCE_DEPTH, fmt::join(files, " -> ")));
    // The fan-out's top passes the object limit in its second copy of the next file.
    EXPECT_TRUE(lines[1].starts_with(At(name('f', 0)) + fmt::format("/root/children/1/template: expands to more than "
                                                                    "{0} objects: {1} -> {2} -> ",
                                                                    platform::MAX_BUILT_OBJECTS, name('f', 0),
                                                                    name('f', 1))))
        << lines[1];
    // Has to come before the copy below, which fills the scene on purpose: what the check built up
    // to the limit must be gone again.
    EXPECT_EQ(scene().Objects().size(), 0u);

    // A copy of the top of either holds what was built up to the limit.
    EXPECT_EQ(Copy(name('f', 0)).GetTransform().ChildCount(), 2u);
}

}  // namespace
